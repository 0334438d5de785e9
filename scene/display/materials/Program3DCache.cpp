/*
 * Links shader pairs into GPU programs and counts who holds them. A lookup numbers both shaders,
 * joins the numbers into a key and searches the table, linking a program only when no usable entry
 * exists. Entries whose context is gone leave the table, but those still referenced wait in a
 * second list so that their holders can release them. Both lists, the numbering and the context
 * listener live in one static state.
 */
#include "scene/display/materials/Program3DCache.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/utils/WeakMap.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/shaders/IShader.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"

#include <algorithm>

namespace scene::display::materials {

using platform::display3d::Context3D;
using platform::display3d::Program3D;

namespace {

struct Entry {
    std::string key;
    Program3DCache::Program3DPtr program;
    int references = 0;
    const Context3D* context = nullptr;
    std::weak_ptr<void> contextLife;

    // The token is tested first: the raw context pointer may be followed only while the context
    // still lives.
    bool contextGone() const { return contextLife.expired() || context->disposed(); }
};

struct State {
    int uid = 0;
    platform::utils::WeakMap<shaders::IShader, int> uidByShaderTable;
    // In the order of linking, which is the order a flush walks.
    std::vector<Entry> programs;
    // Programs of lost contexts that materials still hold.
    std::vector<Entry> retired;
    platform::lang::FunctionPtr contextListener;
};

State& state() {
    static State sState;
    return sState;
}

int uidOf(const shaders::IShaderPtr& shader) {
    State& s = state();
    // Zero counts as no number, in step with shaderUID, which returns 0 for a shader not yet
    // looked up.
    if (const int* id = s.uidByShaderTable.find(shader.get()); id && *id != 0) return *id;
    s.uidByShaderTable.set(shader, ++s.uid);
    return s.uid;
}

template <typename Pred> std::vector<Entry>::iterator findEntry(std::vector<Entry>& entries, Pred pred) {
    return std::find_if(entries.begin(), entries.end(), pred);
}

// Takes an entry out of the table; references still held move to the retired list.
void retire(std::vector<Entry>::iterator it) {
    State& s = state();
    // Moved out before the erase, which destroys the slot and invalidates iterators from there on.
    Entry entry = std::move(*it);
    s.programs.erase(it);
    if (entry.references > 0) s.retired.push_back(std::move(entry));
}

} // namespace

Program3DCache::Program3DPtr Program3DCache::getProgram3D(Context3D& context,
                                                          const shaders::IShaderPtr& vertexShader,
                                                          const shaders::IShaderPtr& fragmentShader) {
    // Checked before anything is numbered or linked, so a rejected pair uses up no identifier.
    if (!vertexShader || !fragmentShader || !vertexShader->opCode() || !fragmentShader->opCode())
        throw platform::lang::nullObjectError();
    State& s = state();
    // The vertex shader is numbered first.
    const int vertexUID = uidOf(vertexShader);
    const int fragmentUID = uidOf(fragmentShader);
    // The separator keeps pairs apart: 1 and 12 give "1_12", 11 and 2 give "11_2".
    const std::string key = std::to_string(vertexUID) + "_" + std::to_string(fragmentUID);

    auto it = findEntry(s.programs, [&](const Entry& e) { return e.key == key; });
    // The key names only the shaders, so a match may belong to another context and must be
    // replaced by a program linked on this one.
    if (it != s.programs.end() && (it->context != &context || it->contextGone())) {
        retire(it);
        it = s.programs.end();
    }
    if (it == s.programs.end()) {
        dropProgramsOfLostContexts();
        auto program = context.createProgram();
        // Uploaded before it is stored: byte code that fails leaves no program
        // without code behind under the key.
        program->upload(*vertexShader->opCode(), *fragmentShader->opCode());
        s.programs.push_back(Entry{key, std::move(program), 0, &context, context.lifeToken()});
        it = s.programs.end() - 1;
        listenForNewContexts();
    }
    // Counted before the flush, which evicts only unreferenced entries and so cannot take the
    // program just asked for.
    ++it->references;
    // Copied out because the flush may erase an entry and leave the iterator invalid.
    Program3DPtr result = it->program;
    // With a limit of 8, the ninth entry triggers one eviction. If all nine are referenced nothing
    // is evicted and the table grows past the limit.
    if (s.programs.size() > LAZY_CACHE_SIZE) flush();
    return result;
}

void Program3DCache::releaseProgram3D(const Program3DPtr& program3D) {
    if (!releaseIfCounted(program3D)) throw platform::lang::Error("Program3D is not in cache");
}

bool Program3DCache::releaseIfCounted(const Program3DPtr& program3D) noexcept {
    State& s = state();
    auto same = [&](const Entry& e) { return program3D && e.program == program3D; };
    if (auto it = findEntry(s.programs, same); it != s.programs.end()) {
        // An entry can stay in the table at count 0, ready for reuse; releasing it again reports
        // false and never makes the count negative.
        if (it->references < 1) return false;
        --it->references;
        return true;
    }
    if (auto it = findEntry(s.retired, same); it != s.retired.end()) {
        // A retired program is not handed out again, so its entry goes with the last reference.
        if (--it->references < 1) s.retired.erase(it);
        return true;
    }
    return false;
}

void Program3DCache::flush() {
    State& s = state();
    auto it = findEntry(s.programs, [](const Entry& e) { return e.references < 1; });
    if (it == s.programs.end()) return;
    // This copy keeps the program alive past the erase, so it can be disposed once the table no
    // longer lists it.
    Program3DPtr program = it->program;
    s.programs.erase(it);
    program->dispose();
}

void Program3DCache::dropProgramsOfLostContexts() {
    State& s = state();
    for (auto it = s.programs.begin(); it != s.programs.end();) {
        if (!it->contextGone()) {
            ++it;
            continue;
        }
        // The position is kept as a number because retire erases from the vector; afterwards the
        // same index names the following entry.
        const auto index = it - s.programs.begin();
        retire(it);
        it = s.programs.begin() + index;
    }
}

void Program3DCache::listenForNewContexts() {
    State& s = state();
    // One listener object is kept for good, since repeated registration is harmless only with the
    // same object. This runs at each link, so a dispatcher that was absent earlier still gets it.
    if (!s.contextListener)
        s.contextListener = platform::lang::Function::fromLambda([] { dropProgramsOfLostContexts(); });
    // Registering the same listener again does nothing.
    if (auto driver = core::CurrentDriver::dispatcher())
        driver->addEventListener(events::Event::CONTEXT3D_CREATE, s.contextListener);
}

uint32_t Program3DCache::cacheSize() {
    return static_cast<uint32_t>(state().programs.size());
}

int Program3DCache::numReferences(const Program3D* program3D) {
    State& s = state();
    // Compared by address only; the program is not dereferenced.
    auto same = [&](const Entry& e) { return e.program.get() == program3D; };
    if (auto it = findEntry(s.programs, same); it != s.programs.end()) return it->references;
    if (auto it = findEntry(s.retired, same); it != s.retired.end()) return it->references;
    return 0;
}

int Program3DCache::shaderUID(const shaders::IShaderPtr& shader) {
    // A plain lookup: asking for the identifier does not assign one.
    const int* id = state().uidByShaderTable.find(shader.get());
    return id ? *id : 0;
}

} // namespace scene::display::materials
