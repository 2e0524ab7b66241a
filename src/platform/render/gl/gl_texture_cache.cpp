/*
 * Keeps one OpenGL texture per source picture, keyed by the picture's address, and hands out its
 * name or 0. Both get overloads share lookup, which decides whether the stored copy is still
 * current and calls the matching check and upload. Entries hold weak pointers, so the cache does
 * not keep a picture alive, and sweep must be called from time to time to drop the entries of
 * those that have gone. An upload leaves its texture bound on the active unit.
 */
#include "platform/render/gl/gl_texture_cache.hpp"

namespace tarmac::render::gl {

// Sets both filters in either branch, because the same texture object may be filled again after
// `smooth` has changed.
void uploadTexture(GLuint texture, const Texture& source) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source.rgba.data());
    const GLint wrap = source.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (source.smooth) {
        // Mipmaps are built from level 0, so this has to follow glTexImage2D, also on a repeated
        // upload.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // The default minifying filter expects mipmaps; without this line a texture that has only
        // level 0 would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

namespace {

void uploadImage(GLuint texture, const ui::UiImage& image) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. A one-channel image 5 pixels wide has 5 bytes per row, while the
    // default alignment of 4 would make OpenGL step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image.channels == 1) {
        // Coverage only (a font atlas): white, with the byte as alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        // Swizzle belongs to the texture object, so the plain order is put back in case the image
        // had one channel at its last upload.
        const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The byte count must match exactly: 2 by 2 with 4 channels needs 16. Signs are tested first, and
// the factors are widened before multiplying so that the product is not formed in int.
bool usableImage(const ui::UiImage& image) {
    if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 4)) return false;
    return image.pixels.size() ==
           static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * static_cast<std::size_t>(image.channels);
}

template <class T, class Map, class Valid, class Upload>
GLuint lookup(Map& map, const std::shared_ptr<const T>& source, Valid valid, Upload upload) {
    if (!source) return 0;
    auto [it, added] = map.try_emplace(source.get());
    auto& e = it->second;
    // A new picture can get the address of a destroyed one and even carry the same version.
    // Comparing the locked weak pointer with `source` catches that, since the old one locks to
    // null.
    if (added || e.version != source->version || e.source.lock() != source) {
        e.source = source;
        e.version = source->version;
        // An unusable result is remembered with its version, so a broken picture is not checked
        // again until it changes. An existing texture object is kept and refilled later under the
        // same name.
        e.usable = valid(*source);
        if (e.usable) {
            if (!e.gpu) e.gpu = makeTexture();
            upload(e.gpu.id(), *source);
        }
    }
    return e.usable ? e.gpu.id() : 0;
}

}  // namespace

GLuint TextureCache::get(const std::shared_ptr<const Texture>& texture) {
    return lookup(textures_, texture, [](const Texture& t) { return t.valid(); }, uploadTexture);
}

GLuint TextureCache::get(const std::shared_ptr<const ui::UiImage>& image) {
    return lookup(images_, image, usableImage, uploadImage);
}

void TextureCache::sweep() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(images_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace tarmac::render::gl
