#pragma once

#include <osg/StateSet>

#include <vector>

namespace kz::openscenegraph {

/// The attributes and modes in force at one place of the scene. Unlike an `osg::StateSet` it does not enter
/// itself in its attributes' lists of parents, so that one for each marker of a plot is still cheap.
class MergedStateSet {
public:
    /// Both in the order of their keys, like the maps of a state set.
    using AttributeList =
        std::vector<std::pair<osg::StateAttribute::TypeMemberPair, osg::StateSet::RefAttributePair>>;
    using ModeList = std::vector<std::pair<GLenum, osg::StateAttribute::GLModeValue>>;

    /// What the state set holds replaces what is here, unless that overrides it and it is not protected.
    void merge(const osg::StateSet& stateSet);

    const AttributeList& getAttributeList() const { return attributes_; }
    const ModeList& getModeList() const { return modes_; }
    /// One list for each texture unit.
    const std::vector<AttributeList>& getTextureAttributeList() const { return textureAttributes_; }
    const std::vector<ModeList>& getTextureModeList() const { return textureModes_; }

    bool isOn(GLenum mode) const;

    /// Null when there is none of this class.
    template <class Attribute>
    const Attribute* find(osg::StateAttribute::Type type, unsigned member = 0) const {
        return dynamic_cast<const Attribute*>(findIn(attributes_, {type, member}));
    }
    /// The same, on the first texture unit.
    template <class Attribute>
    const Attribute* findTextureAttribute(osg::StateAttribute::Type type) const {
        if (textureAttributes_.empty())
            return nullptr;
        return dynamic_cast<const Attribute*>(findIn(textureAttributes_.front(), {type, 0}));
    }

private:
    static const osg::StateAttribute* findIn(const AttributeList& list,
                                             osg::StateAttribute::TypeMemberPair key);

    AttributeList attributes_;
    ModeList modes_;
    std::vector<AttributeList> textureAttributes_;
    std::vector<ModeList> textureModes_;
};

} // namespace kz::openscenegraph
