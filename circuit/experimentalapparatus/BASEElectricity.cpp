/*
 * Implements what electrical apparatus have in common: building terminals, keeping the option
 * list, passing changes to the solver and handling burn-out. A change goes through diyChanged,
 * which reaches a solver only while the apparatus is on a stage. A burn-out marks the damage at
 * once but leaves the re-solve to a short timer, and the pending timers are cancelled on removal
 * and destruction. The option list is an array of records whose last element is the index in
 * force, so loops over the options stop one short of its length.
 */
#include "circuit/experimentalapparatus/BASEElectricity.h"

#include "circuit/experimentalapparatus/data/subjectType.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/IApparatusBench.h"
#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/media/Sound.h"
#include "platform/utils/Timing.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/utils/SceneDriverDispose.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus {

using platform::lang::Function;
using platform::lang::Value;

namespace {

// Option lists hold plain records and arrays; anything deeper than this is no
// option list, and is cut rather than followed.
constexpr int kMaxCopyDepth = 16;

// Arrays and objects are rebuilt level by level, and other values are returned as they are. The
// top value has depth 0, so content nested more than 16 levels below it becomes null, which also
// ends the recursion on a list that contains itself.
Value deepCopy(const Value& v, int depth) {
    if (depth > kMaxCopyDepth) return Value::null();
    if (v.isArray()) {
        auto copy = platform::lang::Array::make();
        for (const Value& item : v.asArray()->items())
            copy->push(deepCopy(item, depth + 1));
        return copy;
    }
    if (v.isObject()) {
        auto copy = platform::lang::Object::make();
        for (const auto& [key, member] : v.asObject()->members())
            copy->set(key, deepCopy(member, depth + 1));
        return copy;
    }
    return v;
}

} // namespace

BASEElectricity::BASEElectricity() {
    addTextureAtlas("BASE_ELECTRICITY", Value(shell::assets::EmbeddedAsset::get("BaseElectricity_atf")),
                    Value(shell::assets::EmbeddedAsset::get("BaseElectricity_xml")));
    subject = data::subjectType::electricity;
    nameLayout("proSet", proSet);
    // Bound to onQvrRemove, which forwards to the virtual qvr_remove, so a derived override is
    // reached. qvr_remove must name the same method to take the listener off again.
    addEventListener("removedFromStage", Function::bind(this, &BASEElectricity::onQvrRemove));
}

BASEElectricity::~BASEElectricity() {
    // The timer callbacks hold a raw this, so none may stay scheduled once the object goes.
    cancelBurnSolves();
}

platform::lang::ClassInfo& BASEElectricity::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus::BASEElectricity",
                                          &EABase::staticClassInfo());
    return info;
}

void BASEElectricity::registerClass() {
    using platform::lang::NativeObject;
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<BASEElectricity>(); });
    auto self = [](const NativeObject& o) -> const BASEElectricity& {
        return static_cast<const BASEElectricity&>(o);
    };
    auto mut = [](NativeObject& o) -> BASEElectricity& { return static_cast<BASEElectricity&>(o); };
    info.addProperty(
        "isDamage", [self](const NativeObject& o) { return Value(self(o).isDamage); },
        [mut](NativeObject& o, const Value& v) { mut(o).isDamage = v.toBoolean(); });
    info.addProperty(
        "isBreak", [self](const NativeObject& o) { return Value(self(o).isBreak); },
        [mut](NativeObject& o, const Value& v) { mut(o).isBreak = v.toBoolean(); });
    info.addProperty(
        "Resistance", [self](const NativeObject& o) { return Value(self(o).Resistance); },
        [mut](NativeObject& o, const Value& v) { mut(o).Resistance = v.toNumber(); });
    info.addProperty(
        "Power", [self](const NativeObject& o) { return Value(self(o).Power); },
        [mut](NativeObject& o, const Value& v) { mut(o).Power = v.toNumber(); });
    info.addProperty(
        "volume", [self](const NativeObject& o) { return Value(self(o).volume); },
        [mut](NativeObject& o, const Value& v) { mut(o).volume = v.toNumber(); });
    // The two type properties are registered with a getter only, unlike the ones above, whose
    // setters convert the incoming value to the field's type.
    info.addProperty("classTypeId", [self](const NativeObject& o) { return Value(self(o).classTypeId); });
    info.addProperty("classType", [self](const NativeObject& o) { return Value(self(o).classType()); });
}

std::string BASEElectricity::classType() const {
    // classInfo is virtual, so a kind that overrides it reports its own name here and in the saved
    // data, not the base's.
    return classInfo().name();
}

bool BASEElectricity::declares(Member) const {
    return false;
}

Value BASEElectricity::numericalSnapshot() const {
    return deepCopy(numerical, 0);
}

void BASEElectricity::restoreNumerical(const Value& saved) {
    numerical = deepCopy(saved, 0);
}

BASEElectricity::PosterMember BASEElectricity::posterMember(std::string_view name) const {
    const MemberTable::Entry* entry = mPosterMembers.find(name);
    if (!entry) return {};
    // A declared name whose sprite is null still answers declared = true, which keeps it apart
    // from a name the kind lacks.
    return {true, entry->object()};
}

void BASEElectricity::bindWire(electricity::Terminal*, utils::DynamicMovieClip*) {}

void BASEElectricity::deassignData(const Value&, bool) {
    throw platform::lang::Error("must override");
}

// Finds the option labelled la, makes it the one in force by writing its position into the last
// element, and returns that position. With options A, B, C and index 0 the length is 4: looking
// for B writes 1 into element 3 and returns 1. Without a match it returns 0 and leaves the stored
// index alone.
uint32_t BASEElectricity::dataIndex(const std::string& la) {
    if (!numerical.isArray()) return 0;
    const auto& list = numerical.asArray();
    const uint32_t length = list->length();
    // Written as i + 1 < length because length - 1 would wrap round for an empty list; the last
    // element is the index, not an option.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        const Value option = list->get(i);
        if (option.has("label") && option.get("label").toString() == la) {
            list->set(length - 1, Value(i));
            return i;
        }
    }
    return 0;
}

bool BASEElectricity::positiveValues(const Value& values, uint32_t count) {
    // A longer array passes, since only the first count elements are examined; a shorter one is
    // refused before any element is read.
    if (!values.isArray() || values.asArray()->length() < count) return false;
    const auto& list = values.asArray();
    for (uint32_t k = 0; k < count; ++k) {
        const Value value = list->get(k);
        // A zero or a negative would hand the solver a short or a negative
        // resistance, a not-a-number would poison the whole solve.
        if (!value.isNumber() || !std::isfinite(value.toNumber()) || !(value.toNumber() > 0)) return false;
    }
    return true;
}

bool BASEElectricity::acceptsRating(const Value& values) const {
    return positiveValues(values, 1);
}

Value BASEElectricity::savedOptionData(const Value& savedIndex) const {
    if (!numerical.isArray()) return Value::null();
    const auto& list = numerical.asArray();
    auto usable = [&](uint32_t i) {
        // Refuses the trailing index element as an option. With three options the length is 4, so
        // a saved index of 3 fails here and option 0 is tried instead.
        if (i + 1 >= list->length()) return false;
        const Value option = list->get(i);
        return option.isObject() && option.has("data") && acceptsRating(option.get("data"));
    };
    const double wanted = savedIndex.toNumber();
    // Checked as a double before the cast: converting a value that does not fit uint32_t is
    // undefined, and a fraction such as 1.5 would quietly select option 1.
    const bool inRange =
        std::isfinite(wanted) && wanted >= 0 && wanted == std::floor(wanted) && wanted < 4294967296.0;
    if (inRange && usable(static_cast<uint32_t>(wanted)))
        return list->get(static_cast<uint32_t>(wanted)).get("data");
    return usable(0) ? list->get(0).get("data") : Value::null();
}

std::shared_ptr<electricity::Terminal>
BASEElectricity::addBinPoster(const scene::display::DisplayObjectPtr& bindPoster, const std::string& namestr,
                              BASEElectricity* bodyObj) {
    // bodyObj lets a part of a compound apparatus be the terminal's body, yet the terminal is
    // still listed in and owned by this object.
    auto terminal = std::make_shared<electricity::Terminal>(bodyObj ? bodyObj : this, bindPoster, namestr);
    bPsArr.push_back(terminal);
    if (bindPoster) {
        bindPoster->setAlpha(0);
        // Keyed by the sprite's display name, not by namestr; a second sprite with the same name
        // replaces the earlier entry, while both terminals stay in bPsArr.
        owenBindingers[bindPoster->name()] = terminal.get();
    }
    return terminal;
}

std::shared_ptr<electricity::Terminal>
BASEElectricity::addBinWirePoster(const scene::display::DisplayObjectPtr& bindPoster,
                                  const std::string& namestr) {
    auto terminal = std::make_shared<electricity::Terminal>(this, bindPoster, namestr);
    bPsArr.push_back(terminal);
    // Besides this mark, the difference from addBinPoster is that the sprite keeps its alpha and
    // the body is always this object.
    terminal->isConductor = true;
    if (bindPoster) owenBindingers[bindPoster->name()] = terminal.get();
    return terminal;
}

interfaces::ICircuitSolver* BASEElectricity::solver() const {
    return stage() ? mSolver : nullptr;
}

interfaces::IApparatusBench* BASEElectricity::bench() const {
    auto bench = mBench.lock();
    // The bench owns the apparatus it holds, so it outlives a call made through them.
    return bench && bench->holds(*this) ? bench.get() : nullptr;
}

void BASEElectricity::diyChanged() {
    if (auto* s = solver()) s->checkAllChanged(this);
}

void BASEElectricity::update_power(BASEElectricity* x_com_, bool hasSetCoilPower) {
    // Without an explicit apparatus, the change is reported for this one.
    if (auto* s = solver()) s->update_power(x_com_ ? x_com_ : this, hasSetCoilPower);
}

void BASEElectricity::qvr_remove(const scene::events::EventPtr&) {
    removeEventListener("removedFromStage", Function::bind(this, &BASEElectricity::onQvrRemove));
    // The terminals let go of their partners before the solver is told, so the re-solve does not
    // start from the old connections.
    break_wai();
    diyChanged();
}

void BASEElectricity::break_wai() {
    for (const auto& terminal : bPsArr)
        terminal->clear_friend();
}

void BASEElectricity::broken(const Value& x_animation_arr) {
    if (!x_animation_arr.isNullish()) broken_animation(x_animation_arr);
    // The re-solve runs after the solve that reported the burn-out, never inside it.
    auto life = std::weak_ptr<void>(lifeToken());
    // The callback needs its own timer id, which is known only after setTimeout returns, so both
    // share a heap cell that is filled in afterwards.
    auto id = std::make_shared<uint32_t>(0);
    *id = platform::utils::setTimeout(
        [this, life, id] {
            // Must come before any use of this: once the life token has expired, mBurnTimers is
            // gone as well.
            if (life.expired()) return;
            std::erase(mBurnTimers, *id);
            diyChanged();
        },
        10);
    mBurnTimers.push_back(*id);
    // Set at once, not in the timer, so code that runs before the re-solve already sees the
    // apparatus as damaged.
    isDamage = true;
}

void BASEElectricity::cancelBurnSolves() {
    for (uint32_t id : mBurnTimers)
        platform::utils::clearTimeout(id);
    mBurnTimers.clear();
}

void BASEElectricity::broken_animation(const Value&) {}

void BASEElectricity::playSound() {
    if (burnSound && shell::AppStr::VOLUME == 1) burnSound->play();
}

void BASEElectricity::repairE() {
    // The flag is cleared and reContent has run before the solver is notified, so the re-solve
    // sees the repaired state.
    isDamage = false;
    reContent();
    diyChanged();
}

void BASEElectricity::setWorkPower(double) {}
void BASEElectricity::setWorkElec(double) {}
void BASEElectricity::setWorkEnergy(double) {}
void BASEElectricity::setWorkRes(double) {}
void BASEElectricity::setDef() {}
void BASEElectricity::caculateBranchOver() {}
void BASEElectricity::reContent() {}

platform::lang::ObjectPtr BASEElectricity::getData() {
    auto data = platform::lang::Object::make();
    data->set("isDamage", Value(isDamage));
    data->set("classType", Value(classType()));
    platform::trace(classType() + " 烧坏 " + (isDamage ? "true" : "false"));
    // The stored and the returned pointer are the same object, so fields a caller adds to the
    // result also appear in objectData.
    objectData = data;
    return data;
}

void BASEElectricity::setData(const Value& obj) {
    // Only keeps the record; isDamage and the other fields are not read back from it here.
    objectData = obj;
}

void BASEElectricity::removed(const scene::events::EventPtr&) {
    setContainer(nullptr);
    setRealer(nullptr);
    // A burn-out shortly before removal may still have its re-solve waiting; it is dropped here,
    // as the apparatus may live on after leaving the bench.
    cancelBurnSolves();
    removeEventListeners("touch");
    shell::utils::SceneDriverDispose::disposeAll(this);
}

void BASEElectricity::dragIng() {
    if (isWrie()) return;
    for (const auto& terminal : bPsArr)
        terminal->bindingFllowIng();
}

} // namespace circuit::experimentalapparatus
