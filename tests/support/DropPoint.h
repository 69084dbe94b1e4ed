#pragma once
// Where a test's finger lets go of a tray piece so that the piece lands on
// its solved cell, read from the driver's `state`. A held piece hangs above
// the finger (docs/automation.md): its start unit stands half the piece's
// width to the right of the pointer and its height plus one cell above it.

#include <cmath>

#include <nlohmann/json.hpp>

namespace support_test {

// The driver command that turns that world point into a screen point
// (`world_to_screen`); its reply's x and y are where to let go.
inline nlohmann::json solvedDropPoint(const nlohmann::json& state, const nlohmann::json& piece) {
    const nlohmann::json& cell = state["cells"][piece["solvedIndex"].get<size_t>()];
    const double cellWidth = state["unitSize"][0].get<double>();
    const double cellHeight = state["unitSize"][1].get<double>();
    const double across = piece["horizontalUnitCount"].get<double>();
    const double down = std::fabs(piece["verticalUnitCount"].get<double>());
    return {{"cmd", "world_to_screen"},
            {"x", cell["x"].get<double>() + 0.5 * cellWidth * across},
            {"y", cell["y"].get<double>() - cellHeight * (down + 1)}};
}

}  // namespace support_test
