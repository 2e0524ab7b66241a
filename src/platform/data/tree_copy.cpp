/*
 * Copies in two passes over the tree: the first creates the objects and components and records
 * which copy stands for which source, the second walks the fields of the copies and redirects the
 * references found in that record. The split is needed because a reference may point to a part of
 * the tree that is copied later.
 */
#include "platform/data/tree_copy.hpp"

#include <unordered_map>

#include "platform/core/scene_object.hpp"

namespace tarmac {
namespace {

using RefMap = std::unordered_map<const Referable*, Referable*>;

void copyNode(const SceneObject& source, SceneObject& target, RefMap& map) {
    map.emplace(&source, &target);
    target.setName(source.name());
    target.setTag(source.tag());
    target.setLayer(source.layer());
    target.setActive(source.activeSelf());
    target.transform().setLocalPosition(source.transform().localPosition());
    target.transform().setLocalRotation(source.transform().localRotation());
    target.transform().setLocalScale(source.transform().localScale());
    for (const auto& c : source.components()) {
        std::unique_ptr<Component> copy = c->clone();
        // Recorded before the move below, which leaves `copy` empty.
        map.emplace(c.get(), copy.get());
        target.addComponent(std::move(copy));
    }
    for (const auto& child : source.children()) copyNode(*child, target.addChild(child->name()), map);
}

void remapValue(const FieldType& type, void* address, const RefMap& map) {
    switch (type.kind) {
        case FieldKind::Ref:
            // A null reference, or one whose target is not in the map, is left as the clone had
            // it.
            if (Referable* target = type.refGet(address))
                if (auto it = map.find(target); it != map.end()) type.refSetTarget(address, it->second);
            break;
        case FieldKind::Struct:
            for (const auto& f : type.structFields()) remapValue(*f.type, f.address(address), map);
            break;
        case FieldKind::List:
            // Without listAt the elements cannot be reached in place, so such a list is left as it
            // is.
            if (type.listAt) {
                const FieldType& element = type.element();
                const std::size_t n = type.listSize(address);
                for (std::size_t i = 0; i < n; ++i) remapValue(element, type.listAt(address, i), map);
            }
            break;
        default: break;
    }
}

void remapTree(SceneObject& object, const RefMap& map) {
    for (const auto& c : object.components()) {
        void* self = c->type().self(*c);
        for (const auto& f : c->type().fields()) remapValue(*f.type, f.address(self), map);
    }
    for (const auto& child : object.children()) remapTree(*child, map);
}

}  // namespace

void copyTreeInto(const SceneObject& source, SceneObject& target) {
    RefMap map;
    copyNode(source, target, map);
    remapTree(target, map);
}

}  // namespace tarmac
