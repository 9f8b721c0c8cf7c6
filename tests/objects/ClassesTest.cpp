/*
 * Checks how ModelFile and Volume nodes define, default, change, refuse and copy their properties,
 * without drawing anything. Most tests attach an object to a parent group inside a grandparent
 * group, so defaults can be set at two levels. They then change it through typed setters or by
 * property name and read it back both ways. A revision counter on the node shows whether a call
 * counted as a change, and thrown user errors are turned into text for matching. The tables of
 * conversions and of class defaults belong to the whole process, so the test that disturbs them
 * needs a process of its own.
 */
#include "graphics/Scene.h"
#include "objects/ModelFile.h"
#include "services/Exceptions.h"
#include "support/Process.h"
#include "vy/Typed.h"

#include <gmock/gmock.h>

namespace {

using namespace graphics::scene;
using graphics::primitive::world::osg::ModelFile;
using testing::ElementsAre;
using testing::HasSubstr;

class HostClasses : public testing::Test {
protected:
    // The cast is to a reference, so an object of another class throws std::bad_cast here instead
    // of giving a null pointer to a later line.
    ModelFile& addModel(const graphics::PropertyValues& values = {}) {
        return dynamic_cast<ModelFile&>(addObject(parent, "ModelFile", values));
    }

    /// How often the action makes the object say that it changed.
    template <class Action>
    static int countChanges(const SceneNode& object, Action action) {
        // Taking the difference leaves out the changes made before the action, such as those of
        // construction.
        const auto before = object.getRevision();
        action();
        return static_cast<int>(object.getRevision() - before);
    }

    // Gives the identifier and message as one text, so a test can match either. An exception of
    // another type passes through and fails the test, and "none" matches no expected text, so a
    // call that wrongly succeeds is noticed as well.
    template <class Action>
    static std::string errorOf(Action action) {
        try {
            action();
        } catch (const fl::except::IUserException& error) {
            return error.GetID() + ": " + error.what();
        }
        return "none";
    }

    // The order matters: parent refers to a group made inside grandparent, which must be
    // constructed first.
    Group grandparent;
    Group& parent = grandparent.add<Group>();
};

// A value X comes with XMode and X_I. The 22 properties of the model are seven such groups of
// three and BoundingVolume, and the 15 of the volume are five groups.
TEST_F(HostClasses, DefineThreePropertiesForEachValue) {
    const ombix::COSClass& model = *addModel().getCOSReference()->getClass();
    const ombix::COSClass& volume = *addObject(parent, "Volume").getCOSReference()->getClass();
    const auto* sceneNode = &SceneNode::getClassInstance();
    EXPECT_THAT(model.getSuperclasses(),
                ElementsAre(sceneNode, &graphics::mixin::Pickable::getClassInstance()));
    EXPECT_THAT(volume.getSuperclasses(), ElementsAre(sceneNode));

    // These stop the test on a mismatch, because last(4) below is undefined for fewer than four
    // properties.
    ASSERT_EQ(model.getProperties().size(), 22u);
    ASSERT_EQ(volume.getProperties().size(), 15u);
    std::vector<std::string> last;
    for (const auto& property : std::span(model.getProperties()).last(4))
        last.push_back(property->describe().text + ", " + property->describe().dataType);
    EXPECT_THAT(last,
                ElementsAre("SpecularColorReflectance PropInfo, single scalar",
                            "SpecularColorReflectanceMode PropInfo, korvax.graphics.datatype.AutoManual",
                            "SpecularColorReflectance_I PropInfo, single scalar",
                            "BoundingVolume PropInfo, korvax.graphics.datatype.BoundingVolume"));
}

TEST_F(HostClasses, TheConstructorsValuesComeAfterTheDefaultsAndAResetGoesBackToThose) {
    // Both groups give a default for SpecularExponent, and the nearer one must win: 2, not 1.
    // DiffuseStrength is set on the grandparent alone, so 0.25 has to be found two levels up.
    grandparent.setDefaultProperty("ModelFile", "DiffuseStrength", makeNumbers({0.25}));
    grandparent.setDefaultProperty("ModelFile", "SpecularExponent", makeNumbers({1}));
    parent.setDefaultProperty("ModelFile", "SpecularExponent", makeNumbers({2}));
    parent.setDefaultProperty("Volume", "XLim", makeNumbers({0, 1}));
    ModelFile& model = addModel({{"DiffuseStrength", makeNumbers({0.1})}, {"FileName", makeString("a.obj")}});

    // Reads the getters anew at each call, so the same lambda serves before and after the reset.
    const auto strengths = [&] {
        return std::array{model.getAmbientStrength(), model.getDiffuseStrength(), model.getSpecularStrength(),
                          model.getSpecularExponent(), model.getSpecularColorReflectance()};
    };
    // 0.1 is the constructor's value and hides the default of 0.25. The 2 comes from the parent,
    // and the others are the class's own defaults.
    EXPECT_THAT(strengths(), ElementsAre(0.3f, 0.1f, 0.9f, 2, 1));
    EXPECT_EQ(model.getColor(), nullptr);
    EXPECT_EQ(vyArrayToStdString(getProperty(model, "FileName").getPtr()), "a.obj");
    EXPECT_EQ(vyArrayToStdString(getProperty(model, "FileNameMode").getPtr()), "manual");
    EXPECT_EQ(model.getAmbientStrengthMode(), AutoManual::Auto);
    EXPECT_TRUE(model.getDependencies().lighting);

    // No group has a default for this one, so the reset must bring back the class's own, Visible.
    model.setPickableParts(PickableParts::None);
    graphics::reset(model);
    EXPECT_THAT(strengths(), ElementsAre(0.3f, 0.25f, 0.9f, 2, 1));
    EXPECT_STREQ(model.getFileName(), "");
    EXPECT_EQ(model.getFileNameMode(), AutoManual::Auto);
    EXPECT_EQ(model.getPickableParts(), PickableParts::Visible);

    // The reset must give the parent's limits, 0 and 1, and not the 5 and 6 given at construction.
    SceneNode& volume = addObject(parent, "Volume", {{"XLim", makeNumbers({5, 6})}});
    graphics::reset(volume);
    EXPECT_THAT(vy::elements<double>(getProperty(volume, "XLim").getPtr()), ElementsAre(0, 1));
}

TEST_F(HostClasses, OnlyAPublicSetMakesManualAndOnlyARealChangeCounts) {
    ModelFile& model = addModel();
    // A private set changes the value from 0.3 to 0.5, which counts once, but leaves the mode at
    // Auto.
    EXPECT_EQ(countChanges(model, [&] { model.setAmbientStrength(0.5f, ClientEnum::Private); }), 1);
    EXPECT_EQ(model.getAmbientStrengthMode(), AutoManual::Auto);
    // The value is already 0.5, so nothing is counted, although the public set still turns the
    // mode to Manual.
    EXPECT_EQ(countChanges(model, [&] { model.setAmbientStrength(0.5f, ClientEnum::Public); }), 0);
    EXPECT_EQ(model.getAmbientStrengthMode(), AutoManual::Manual);
    // Setting the mode itself does count when it differs, here from Manual to Auto. Naming "auto"
    // once more does not.
    EXPECT_EQ(countChanges(model, [&] { model.setAmbientStrengthMode(AutoManual::Auto); }), 1);
    EXPECT_EQ(countChanges(model, [&] { setProperty(model, "AmbientStrengthMode", makeString("auto")); }), 0);

    // Arrays are compared by their contents: a new array holding the same 0 and 1 is no change.
    SceneNode& volume = addObject(parent, "Volume", {{"XLim", makeNumbers({0, 1})}});
    EXPECT_EQ(countChanges(volume, [&] { setProperty(volume, "XLim", makeNumbers({0, 1})); }), 0);
    EXPECT_EQ(countChanges(volume, [&] { setProperty(volume, "XLim", makeNumbers({0, 2})); }), 1);
    EXPECT_THAT(vy::elements<double>(getProperty(volume, "XLim_I").getPtr()), ElementsAre(0, 2));
}

TEST_F(HostClasses, WhatIsRefusedSaysWhyAndChangesNothing) {
    ModelFile& model = addModel();
    const gui_objects::BoundingVolume box{{0, 0, 0}, {1, 1, 1}};
    EXPECT_THAT(errorOf([&] { addObject(parent, "Teapot"); }), HasSubstr("UnknownClass"));
    // Color is valid and comes before the misspelt name, so the refusal happens with part of the
    // values already looked at. The count of children below shows that no half-made model stays
    // behind.
    EXPECT_THAT(errorOf([&] {
                    addModel({{"Color", makeNumbers({1, 0, 0})}, {"Colour", {}}});
                }),
                HasSubstr("named Colour"));
    EXPECT_THAT(errorOf([&] { setProperty(model, "FileName", makeNumbers({1})); }), HasSubstr("WrongType"));
    EXPECT_THAT(errorOf([&] {
                    setProperty(model, "AmbientStrength", makeNumbers({1, 2}));
                }),
                HasSubstr("WrongType"));
    // BoundingVolume is refused both by name and through the public setter. The private setter
    // raises nothing, yet the property still reads as empty below.
    EXPECT_THAT(errorOf([&] { setProperty(model, "BoundingVolume", makeNumbers({1})); }),
                HasSubstr("SetRefused"));
    EXPECT_THAT(errorOf([&] { model.setBoundingVolume(box, ClientEnum::Public); }), HasSubstr("SetRefused"));
    model.setBoundingVolume(box, ClientEnum::Private);

    EXPECT_EQ(parent.getChildren().size(), 1u);
    EXPECT_EQ(model.getAmbientStrength(), 0.3f);
    EXPECT_EQ(model.getAmbientStrengthMode(), AutoManual::Auto);
    EXPECT_TRUE(getProperty(model, "BoundingVolume").isEmpty());
}

TEST_F(HostClasses, ADefaultThatCannotBeMadeIsTriedAgain) {
    if (test::rerunWith({})) // defaults are made once in a process
        return;
    using Types = ombix::COSTypeRepository;
    // Kept so that it can be put back: the table of conversions is shared by the whole process.
    const Types::Conversion conversion =
        Types::getConversion(ombix::asciiStringType, ombix::singleScalarType);
    // Without this conversion the text of a default cannot become a number, so making the first
    // ModelFile fails at AmbientStrength_I.
    Types::setConversion(ombix::asciiStringType, ombix::singleScalarType, nullptr);
    EXPECT_THAT(errorOf([&] { addModel(); }),
                testing::ContainsRegex("KORVAX:kz:BadInitialValue: .* AmbientStrength_I "));

    // Once the conversion is back the same call succeeds, which shows that the failed attempt was
    // not remembered.
    Types::setConversion(ombix::asciiStringType, ombix::singleScalarType, conversion);
    EXPECT_EQ(addModel().getAmbientStrength(), 0.3f);
}

TEST_F(HostClasses, ACopyOwnsItsValuesAndAReferenceKnowsWhenItsObjectIsGone) {
    ModelFile& original = addModel({{"FileName", makeString("a.obj")}, {"Color", makeNumbers({1, 0, 0})}});
    const ombix::COSInterfacePtr reference = original.getCOSReference();
    // Both ways of copying are covered, and both must happen while the original still exists.
    ModelFile copy(original), assigned;
    assigned = original;
    // The original must not be used after this. The two copies have no parent, so removing it
    // leaves them in place, and their name and colour must not point into it.
    parent.removeChild(original);

    EXPECT_TRUE(reference->isDeleted());
    for (const ModelFile* model : {&copy, &assigned}) {
        EXPECT_STREQ(model->getFileName(), "a.obj");
        EXPECT_THAT(vy::elements<double>(model->getColor()), ElementsAre(1, 0, 0));
    }
}

} // namespace
