#include "scenes/Scenes.h"

// A figure needs nothing at all: without cameras or a colour, the server clears the canvas to its light grey.
void gallery::buildEmpty(Figure&) {}
