#pragma once
// Larger worlds for the benchmarks, written as level files by the benchmark itself.
//
// - Scaled(n): the built-in level n times side by side. Copy 0 is the built-in level as it stands
//   (same statements, same ids), so the route plays in it as in the built-in level; copy k is every
//   statement again with its objects moved kCopyStep * k pixels to the right, its variables renamed
//   and the x bounds that its hooks give (LEFT and RIGHT reactions) moved with it. The copies leave
//   out the player, the owl and the cheese: a game has one player, an owl takes every cheese it
//   meets and the camera follows the last owl. A level cannot move the default x bounds (0..6000)
//   of the copies' machines, so the benchmark does it after loading (ShiftCopyBounds); without it
//   every moving machine of a copy would jump to x = 6000 at its first step.
// - Plates(): 30,000 pressure plates in 50 rows of 600, one in eight pressed by a pushable box
//   resting on it (and set to 1, so that the first frame does not press 3,750 plates at once), one
//   in seven made inert with set(id, -1), the rest released and empty.
// - Boxes(): 30,000 pushable boxes in 50 rows of 600, each resting on a floor.
// Both crowds keep below y = 6000, the boxes' lowest position, and have a player standing on a
// floor of his own, away from the crowd.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tamsket/game.h"

namespace bench {

inline constexpr int kCopyStep = 6600;  // the built-in level spans x -516..5815

inline std::string LevelDir() {
    const auto dir = std::filesystem::temp_directory_path() / "tamsket_bench_levels";
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string WriteLevel(const std::string& name, const std::string& text) {
    const std::string path = LevelDir() + "/" + name + ".level";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

namespace detail {

// The statements of the built-in level: one per line, each a put, set or hook on variables.
inline std::vector<std::string> BuiltInLines() {
    std::ifstream in(std::string(TAMSKET_SOURCE_DIR) + "/tamsket/fun.level", std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// "name(a,b,...)" split at the commas inside the brackets.
inline std::vector<std::string> Args(const std::string& s) {
    std::vector<std::string> out;
    const auto open = s.find('('), close = s.rfind(')');
    std::string cur;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (s[i] == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    out.push_back(cur);
    return out;
}

inline std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
    return s;
}

}  // namespace detail

inline std::string Scaled(int copies) {
    const auto lines = detail::BuiltInLines();
    std::ostringstream out;
    for (const auto& l : lines) out << l << '\n';
    for (int k = 1; k < copies; ++k) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about the insert
        // inside "c" + std::to_string(k).
        std::string prefix = "c";
        prefix += std::to_string(k);
        prefix += '_';
        std::vector<std::string> left;  // variables of the objects the copies leave out
        auto isLeft = [&](const std::string& v) {
            for (const auto& s : left)
                if (s == v) return true;
            return false;
        };
        for (const auto& l : lines) {
            auto a = detail::Args(l);
            if (l.find("=put(") != std::string::npos) {
                const std::string var = l.substr(0, l.find('='));
                if (a[0] == "\"player\"" || a[0] == "\"owl\"" || a[0] == "\"cheese\"") {
                    left.push_back(var);
                    continue;
                }
                a[1] = std::to_string(std::stoi(a[1]) + k * kCopyStep);
                out << prefix << var << "=put(" << detail::Join(a) << ")\n";
            } else if (l.rfind("set(", 0) == 0) {
                if (isLeft(a[0])) continue;
                a[0] = prefix + a[0];
                out << "set(" << detail::Join(a) << ")\n";
            } else if (l.rfind("hook(", 0) == 0) {
                if (isLeft(a[0]) || isLeft(a[1])) continue;
                a[0] = prefix + a[0];
                a[1] = prefix + a[1];
                const int reaction = std::stoi(a[3]);
                if (reaction == R_LEFT || reaction == R_RIGHT) a[4] = std::to_string(std::stoi(a[4]) + k * kCopyStep);
                out << "hook(" << detail::Join(a) << ")\n";
            }
        }
    }
    return WriteLevel("scaled" + std::to_string(copies), out.str());
}

// After loading Scaled(n): the default x bounds of copy k's objects move with the copy.
inline void ShiftCopyBounds() {
    for (const auto& m : *game) {
        const int k = static_cast<int>(std::floor((m->ox + 700.0) / kCopyStep));
        if (k <= 0) continue;
        if (m->minX == 0) m->minX = k * kCopyStep;
        if (m->maxX == 6000) m->maxX = 6000 + k * kCopyStep;
    }
}

namespace detail {

constexpr int kCrowdRows = 50, kCrowdColumns = 600;

inline int CrowdRowY(int row) { return 200 + 115 * row; }

// A player on a floor of his own at the lower left, below the crowd's rows.
inline void PutPlayer(std::ostringstream& out) {
    for (int i = 0; i < 8; ++i) out << "put(\"floor2\"," << 200 + 400 * i << ",5950)\n";
    out << "put(\"player\",3000,5918)\n";
}

}  // namespace detail

inline std::string Plates() {
    std::ostringstream out;
    detail::PutPlayer(out);
    int n = 0;
    for (int r = 0; r < detail::kCrowdRows; ++r)
        for (int c = 0; c < detail::kCrowdColumns; ++c, ++n) {
            const int x = 100 + 80 * c, y = detail::CrowdRowY(r);
            out << "p" << n << "=put(\"plate\"," << x << "," << y << ")\n";
            // A box 51 pixels above a plate's centre rests on it (the sum of the half heights); the
            // plate starts pressed, so that the frames measured are all alike.
            if (n % 8 == 0)
                out << "put(\"pushbox\"," << x << "," << y - 51 << ")\nset(p" << n << ",1)\n";
            else if (n % 7 == 0)
                out << "set(p" << n << ",-1)\n";
        }
    return WriteLevel("plates", out.str());
}

inline std::string Boxes() {
    std::ostringstream out;
    detail::PutPlayer(out);
    for (int r = 0; r < detail::kCrowdRows; ++r) {
        const int y = detail::CrowdRowY(r);
        // Floors of 400 pixels under the row; a box 35 pixels above a floor's centre rests on it.
        for (int x = 200; x < 60 * detail::kCrowdColumns + 200; x += 400)
            out << "put(\"floor2\"," << x << "," << y + 35 << ")\n";
        for (int c = 0; c < detail::kCrowdColumns; ++c) out << "put(\"pushbox\"," << 60 + 60 * c << "," << y << ")\n";
    }
    return WriteLevel("boxes", out.str());
}

}  // namespace bench
