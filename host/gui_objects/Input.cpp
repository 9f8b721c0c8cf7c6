/*
 * Fills a record for one pointer or keyboard act. Button down and up build on motion, and key up
 * on key down. Each starts from a fresh record, so a hit test result or object must be set
 * afterwards.
 */
#include "gui_objects/Input.h"

void UI_EventRecord::initializeButtonMotion(int button, int x, int y, int modifiers, int globalX,
                                            int globalY) {
    *this = UI_EventRecord(ButtonMotion);
    button_ = button;
    // The vertical coordinate comes first. Narrowing to 16 bits wraps, so 40000 would become
    // -25536.
    screenPoint_ = {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)};
    globalScreenPoint_ = {static_cast<std::int16_t>(globalY), static_cast<std::int16_t>(globalX)};
    modifiers_ = modifiers;
}

void UI_EventRecord::initializeButtonDown(int button, int x, int y, int modifiers, bool doubleClick,
                                          int globalX, int globalY) {
    initializeButtonMotion(button, x, y, modifiers, globalX, globalY);
    // Must follow the motion call, which resets the whole record and sets the type to
    // ButtonMotion.
    type_ = ButtonDown;
    doubleClick_ = doubleClick;
}

void UI_EventRecord::initializeButtonUp(int button, int x, int y, int modifiers, int globalX, int globalY) {
    initializeButtonMotion(button, x, y, modifiers, globalX, globalY);
    type_ = ButtonUp;
}

void UI_EventRecord::initializeKeyDown(int key, int character, int modifiers) {
    *this = UI_EventRecord(KeyDown);
    key_ = key;
    character_ = character;
    modifiers_ = modifiers;
}

void UI_EventRecord::initializeKeyUp(int key, int character, int modifiers) {
    initializeKeyDown(key, character, modifiers);
    type_ = KeyUp;
}
