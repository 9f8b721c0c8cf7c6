#pragma once

struct GLFWwindow;

/// GLFW 3.3 passes over the news that another program has destroyed one of its windows. This hears it on
/// GLFW's own connection to the display, as the news is read, so that the wait that it wakes can tell. Where
/// GLFW shows no windows on X, it hears nothing.
namespace kz::destroyed_windows {

/// From the start of GLFW on. Also makes the errors that a window that is gone causes harmless.
void listen();
/// Each window from its creation on.
void watch(GLFWwindow* window);
/// Whether another program has destroyed it. Any thread.
bool isDestroyed(GLFWwindow* window);
/// Destroys what GLFW keeps of a window, whether or not it is gone.
void destroy(GLFWwindow* window);

} // namespace kz::destroyed_windows
