#pragma once
// Builds pack files ("KXPK", count, entries of name length, name, offset, length; then
// the members' bytes) for the file-system tests.

#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace kxtest {

inline std::string MakePack(const std::vector<std::pair<std::string, std::string>>& members) {
    size_t offset = 8;
    for (const auto& m : members) offset += 1 + m.first.size() + 8;
    ByteBuilder b;
    b.Text("KXPK").I32(static_cast<int32_t>(members.size()));
    for (const auto& m : members) {
        b.U8(static_cast<uint8_t>(m.first.size())).Text(m.first).I32(static_cast<int32_t>(offset));
        b.I32(static_cast<int32_t>(m.second.size()));
        offset += m.second.size();
    }
    for (const auto& m : members) b.Text(m.second);
    return b.String();
}

}  // namespace kxtest
