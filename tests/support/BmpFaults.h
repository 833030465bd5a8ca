#pragma once

#include "NamedCase.h"
#include "cgl/BmpDecode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A header field set to a value; the planes and bits fields take 16 bits,
// the others 32.
struct BmpPatch {
    std::size_t field;
    std::uint32_t value;
};

// A well-formed 2 x 2 file, MakeBmp(2, 2, 2) of 70 bytes, with faults put in:
// patched fields, and the file cut to cut bytes when that is set. reason is
// what the decoder reports, the first of its checks in order that fails.
struct BmpFault : NamedCase {
    std::vector<BmpPatch> patches;
    BmpStatus reason;
    std::optional<std::size_t> cut = std::nullopt;

    std::vector<unsigned char> Bytes() const;
};

// Every way the tests break a file: each check, its edge values, and pairs
// of faults that show the order of the checks.
const std::vector<BmpFault>& BmpFaults();
