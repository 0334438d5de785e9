#pragma once
// The terminals of one solve, remembered. A recompute asks for the same
// apparatus's posters over and over (the reduction scans again from the top
// after every removal), and each look-up searches the apparatus's members by
// name, copies a pointer and locks a weak one. While a recompute runs no poster
// is made, bound to another terminal or destroyed, so an answer holds until the
// solve ends. A fixed table: a solve allocates nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace circuit::experimentalapparatus {
class BASEElectricity;
namespace electricity {
class Terminal;
}
} // namespace circuit::experimentalapparatus

namespace circuit {

class TerminalCache {
  public:
    using Elem = circuit::experimentalapparatus::BASEElectricity;
    using Terminal = circuit::experimentalapparatus::electricity::Terminal;
    using Lookup = Terminal* (*)(const Elem*, std::string_view);

    // Remembers answers while one is open; the first opened starts afresh.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // What `lookup` answers for the poster of that apparatus, asked once a solve.
    static Terminal* get(const Elem* elem, std::string_view poster, Lookup lookup);

    static constexpr size_t SLOTS = 2048;
    static constexpr size_t NAME_LENGTH = 23;

  private:
    struct Entry {
        const Elem* elem = nullptr;
        Terminal* terminal = nullptr;
        uint32_t generation = 0;
        uint8_t length = 0;
        char name[NAME_LENGTH] = {};
    };
    static Entry sEntries[SLOTS];
    static uint32_t sGeneration;
    static int sOpen;
};

} // namespace circuit
