#pragma once

#include <osg/GL>

#include <list>
#include <memory>

/// A text may die on any thread, but its texture can be deleted only where its context is current. So the
/// name waits in a list of that context, which the server empties. All of this is safe on any thread.
namespace kz::openscenegraph {

/// Deletes the textures that wait for this context, which must be current.
void deleteContextTextures(unsigned contextId);

/// For a context that is gone with all it held: no texture made so far will be used or deleted in a later
/// context with this id. Calls no OpenGL.
void forgetContextTextures(unsigned contextId);

/// Owns one texture name of one context, or none.
class ContextTexture {
public:
    ContextTexture() = default;
    ~ContextTexture() { recordTextureForDeletion(); }
    ContextTexture(const ContextTexture&) = delete;
    ContextTexture& operator=(const ContextTexture&) = delete;

    bool existsIn(unsigned contextId) const { return contextId == contextId_ && !list_.expired(); }
    GLuint getName() const { return name_; }

    /// Takes a new name from this context, which must be current, in place of any other.
    void generate(unsigned contextId);
    /// Hands the name to its context's list, unless the context has been forgotten.
    void recordTextureForDeletion();

    struct DeletionList;

private:
    std::weak_ptr<DeletionList> list_; ///< expires with the context, whose id may be used again
    unsigned contextId_ = 0;
    GLuint name_ = 0;
    std::list<GLuint> entry_; ///< the name, ready to move to that list without an allocation
};

} // namespace kz::openscenegraph
