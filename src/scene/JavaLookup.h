#pragma once

#include "java/javlink/Javlink.h"

// How the library finds the host's Java classes. Any of this may start the virtual machine.

namespace kz::openscenegraph {

using ClassNotFoundException = fl::except::InternalException<"Could not find class">;
/// Also for a constructor or a field.
using MethodNotFoundException = fl::except::InternalException<"Could not find method">;

inline constexpr const char* javaPeerClassName = "com.orvanta.kz.peer.JavaSceneServerPeer";

/// Pixels per inch where there is no Java to ask.
inline constexpr int screenResolutionWithoutJava = 116;

/// These pass on what a look-up found, and throw the exceptions above when it found nothing.
jdraw::JClass require(jdraw::JClass found);
javlink::Member require(javlink::Member found);

/// The rest throw them too.
jdraw::JObject createJavaObject(const char* className, const char* signature, javlink::Arguments arguments);
/// Whether the host has Java and its virtual machine serves this thread. The machine may fail to start,
/// which the host cannot tell beforehand.
bool isJavaReachable();
/// Calls a static method of the peer class that takes nothing and gives an int.
int askJavaPeerClass(const char* methodName);
int getJavaDefaultScreenResolution();

} // namespace kz::openscenegraph
