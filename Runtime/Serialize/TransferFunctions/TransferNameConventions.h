#pragma once
// Field names the transfer functions agree on.

// The root of every object's stored form and type tree.
constexpr const char* kTransferNameIdentifierBase = "Base";
