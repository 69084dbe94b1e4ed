#pragma once
// A short note over the current scene ("Copied to the clipboard") that goes
// away by itself. A newer note replaces the one still showing.

#include <string>

namespace engine {

class Engine;

inline constexpr const char* kToastObjectName = "Toast";
inline constexpr double kToastSeconds = 2.5;

void showToast(Engine& engine, const std::string& text, double seconds = kToastSeconds);

}  // namespace engine
