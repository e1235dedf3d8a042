// A root's keys and values as the bytes of its file, and back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "registry/registry_key_node.h"

namespace win_stand_in {

// Deepest key path the store keeps, counted in names below the root.
inline constexpr size_t kMaxRegistryDepth = 512;

std::string SerializeRegistryTree(const RegistryKeyNode& root);
// Null when the bytes are not a well-formed registry file.
std::unique_ptr<RegistryKeyNode> ParseRegistryTree(std::string_view bytes);

}  // namespace win_stand_in
