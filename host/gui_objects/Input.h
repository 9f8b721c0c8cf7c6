#pragma once

#include "gui_objects/HitTestResult.h"
#include "ombix/Object.h"

/// A position in pixels from the lower left, the vertical coordinate first.
struct qopoint {
    std::int16_t v = 0;
    std::int16_t h = 0;

    friend bool operator==(qopoint, qopoint) = default;
};

/// One act of the user with the pointer or the keyboard.
class UI_EventRecord {
public:
    enum Type : int { None = 0, ButtonDown = 1, ButtonMotion = 2, ButtonUp = 3, KeyDown = 5, KeyUp = 6 };
    static constexpr int escapeKey = 256;

    UI_EventRecord() = default;
    explicit UI_EventRecord(Type type) : type_(type) {}

    void initializeButtonDown(int button, int x, int y, int modifiers, bool doubleClick, int globalX,
                              int globalY);
    void initializeButtonMotion(int button, int x, int y, int modifiers, int globalX, int globalY);
    void initializeButtonUp(int button, int x, int y, int modifiers, int globalX, int globalY);
    void initializeKeyDown(int key, int character, int modifiers);
    void initializeKeyUp(int key, int character, int modifiers);

    Type getType() const { return type_; }
    bool isPointerEvent() const { return type_ == ButtonDown || type_ == ButtonMotion || type_ == ButtonUp; }
    bool isKeyEvent() const { return type_ == KeyDown || type_ == KeyUp; }

    int getButton() const { return button_; }
    bool isDoubleClick() const { return doubleClick_; }
    qopoint getScreenPoint() const { return screenPoint_; }
    qopoint getGlobalScreenPoint() const { return globalScreenPoint_; }
    int getKey() const { return key_; }
    int getCharacter() const { return character_; }
    int getModifiers() const { return modifiers_; }

    /// What the canvas found under the pointer, and the host object that the client made of it.
    const gui_objects::HitTestResult& getHitTestResult() const { return hitTestResult_; }
    void setHitTestResult(gui_objects::HitTestResult result) { hitTestResult_ = std::move(result); }
    const ombix::COSInterfacePtr& getHitTestObject() const { return hitTestObject_; }
    void setHitTestObject(ombix::COSInterfacePtr object) { hitTestObject_ = std::move(object); }

private:
    Type type_ = None;
    int button_ = 0;
    bool doubleClick_ = false;
    qopoint screenPoint_;
    qopoint globalScreenPoint_;
    int key_ = 0;
    int character_ = 0;
    int modifiers_ = 0;
    gui_objects::HitTestResult hitTestResult_;
    ombix::COSInterfacePtr hitTestObject_;
};

namespace gui_objects {

/// Receives input as the canvas reports it, with scene nodes still named by their ids.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void buttonDown(const UI_EventRecord& record) = 0;
    virtual void buttonUp(const UI_EventRecord& record) = 0;
    virtual void buttonMotion(const UI_EventRecord& record) = 0;
    virtual void keyDown(const UI_EventRecord& record) = 0;
    virtual void keyUp(const UI_EventRecord& record) = 0;
    virtual void sceneNodeHit(const HitTestResult& result, const UI_EventRecord& record) = 0;
    virtual void sceneNodeEnter(Cookie sceneNodeId) = 0;
    virtual void sceneNodeExit(Cookie sceneNodeId) = 0;
};

} // namespace gui_objects
