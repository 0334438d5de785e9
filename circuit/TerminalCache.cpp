/*
 * Remembers, while a Scope is open, which terminal a look-up gave for an apparatus and poster
 * name. The outermost Scope advances a generation number, and a slot counts as filled only when it
 * carries that number, so get probes onward from a hash and fills the first stale slot it meets.
 */
#include "circuit/TerminalCache.h"

#include <algorithm>
#include <functional>

namespace circuit {

TerminalCache::Entry TerminalCache::sEntries[TerminalCache::SLOTS];
uint32_t TerminalCache::sGeneration = 0;
int TerminalCache::sOpen = 0;

TerminalCache::Scope::Scope() {
    // A new generation forgets every answer of earlier solves at once.
    if (sOpen++ == 0 && ++sGeneration == 0) {
        // After the 32-bit counter wraps, old stamps could match reused numbers, and unused slots
        // carry 0, so the table is wiped and counting restarts at 1.
        std::fill(std::begin(sEntries), std::end(sEntries), Entry{});
        sGeneration = 1;
    }
}

TerminalCache::Scope::~Scope() {
    --sOpen;
}

TerminalCache::Terminal* TerminalCache::get(const Elem* elem, std::string_view poster, Lookup lookup) {
    if (sOpen == 0 || poster.size() > NAME_LENGTH) return lookup(elem, poster);
    const size_t hash = std::hash<const void*>()(elem) * 31 + std::hash<std::string_view>()(poster);
    for (size_t probe = 0; probe < SLOTS; ++probe) {
        Entry& e = sEntries[(hash + probe) % SLOTS];
        // Entries are never removed within a generation, so a stale slot proves the key lies no
        // further along; a null answer is remembered too.
        if (e.generation != sGeneration) {
            Terminal* terminal = lookup(elem, poster);
            e.elem = elem;
            e.terminal = terminal;
            e.generation = sGeneration;
            e.length = static_cast<uint8_t>(poster.size());
            std::copy(poster.begin(), poster.end(), e.name);
            return terminal;
        }
        if (e.elem == elem && std::string_view(e.name, e.length) == poster) return e.terminal;
    }
    return lookup(elem, poster); // a full table: asked every time, still right
}

} // namespace circuit
