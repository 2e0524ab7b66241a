#pragma once
// Copies a template's tree into an object that already exists outside any scene (a child
// made with addChild while a file is read). Like SceneObject::cloneTree, references inside
// the copied tree are pointed at the copy; references to anything else are kept.
//
// Needed because a tree returned by cloneTree() cannot be hung under another object that
// is not in a scene.
namespace tarmac {

class SceneObject;

// `target` must be empty (no components, no children); it takes the source's name, tag,
// layer, active flag, local transform, components and children.
void copyTreeInto(const SceneObject& source, SceneObject& target);

}  // namespace tarmac
