#include "circuit/experimentalapparatus/electricity/Terminal.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/data/subjectType.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/interfaces/IElecWire.h"
#include "circuit/experimentalapparatus/interfaces/IPowerSupplyBinding.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/Trace.h"
#include "platform/media/Sound.h"
#include "scene/display/DisplayObjectContainer.h"
#include "shell/AppStr.h"
#include "shell/manager/RManager.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::geom::Point;

namespace {

// The sprite's position in stage space; none without a parent.
std::optional<Point> globalPosition(const scene::display::DisplayObject& sprite) {
    const auto* parent = sprite.parent();
    if (!parent) return std::nullopt;
    return parent->localToGlobal(Point(sprite.x(), sprite.y()));
}

// Moves `sprite` onto the stage point `global`.
void moveTo(scene::display::DisplayObject& sprite, const Point& global) {
    const auto* parent = sprite.parent();
    if (!parent) return;
    const Point local = parent->globalToLocal(global);
    sprite.setX(local.x);
    sprite.setY(local.y);
}

} // namespace

Terminal::Terminal(BASEElectricity* bodyer, const scene::display::DisplayObjectPtr& bindPoster,
                   std::optional<std::string> namestr)
    : body(bodyer), name(std::move(namestr)), mBinPoster(bindPoster) {
    if (body) body_name = body->category();
}

namespace {

// Takes the first `value` out of `list`; false when there is none.
bool eraseOne(std::vector<Terminal*>& list, const Terminal* value) {
    const auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace

Terminal::~Terminal() {
    // A post that dies without leaving the bench frees its wire ends all the same.
    if (!isConductor) clear_friend();
    clearPartners();
    // Whoever still names this terminal forgets it; a wire end left alone
    // shows again, free.
    const std::vector<Terminal*> listers = std::move(mListedBy);
    for (Terminal* lister : listers)
        if (eraseOne(lister->mPartners, this)) lister->partnerGone();
}

void Terminal::addPartner(Terminal& partner) {
    mPartners.push_back(&partner);
    partner.mListedBy.push_back(this);
}

bool Terminal::removePartner(Terminal& partner) {
    if (!eraseOne(mPartners, &partner)) return false;
    eraseOne(partner.mListedBy, this);
    return true;
}

void Terminal::clearPartners() {
    for (Terminal* partner : mPartners)
        eraseOne(partner->mListedBy, this);
    mPartners.clear();
}

void Terminal::link(Terminal& a, Terminal& b) {
    a.addPartner(b);
    b.addPartner(a);
}

void Terminal::leave(Terminal& partner) {
    // Every occurrence goes: a link made twice must not leave one behind.
    bool removed = false;
    while (partner.removePartner(*this))
        removed = true;
    if (removed) partner.partnerGone();
}

void Terminal::partnerGone() {
    if (!isConductor) return;
    if (auto sprite = binPoster()) sprite->setAlpha(1);
    // A wire end that lost the last terminal it lay on is free now.
    if (mPartners.empty())
        if (auto* wire = dynamic_cast<interfaces::IElecWire*>(body)) wire->endFreed(*this);
}

std::optional<Terminal::Reach> Terminal::nearestInReach() const {
    if (!body) return std::nullopt;
    const auto bench = body->container();
    const auto sprite = binPoster();
    if (!bench || !sprite) return std::nullopt;
    const auto g = globalPosition(*sprite);
    if (!g) return std::nullopt;

    std::optional<Reach> nearest;
    double nearestDistance = 0;
    // Backmost first; only apparatus below the wire's own shell are candidates.
    const BenchWalker walk(*bench);
    for (int place = 0; place < walk.places(); ++place) {
        const EABasePtr component = walk.apparatusAt(place);
        if (!component) continue;
        if (component->subject != data::subjectType::electricity) continue;
        if (component.get() == body) break;
        auto* apparatus = dynamic_cast<BASEElectricity*>(component.get());
        if (!apparatus || apparatus->isWrie()) continue;
        for (const auto& terminal : apparatus->bPsArr) {
            const auto post = terminal->binPoster();
            if (!post || (post->x() == 0 && post->y() == 0)) continue;
            const auto s = globalPosition(*post);
            if (!s) continue;
            double d = std::hypot(g->x - s->x, g->y - s->y);
            for (const auto& former : apparatus->formerPosts())
                if (terminal->name && former.post == *terminal->name) {
                    const Point f = post->parent()->localToGlobal(former.at);
                    d = std::min(d, std::hypot(g->x - f.x, g->y - f.y));
                }
            if (d <= connectMinDistanceNumber && (!nearest || d < nearestDistance)) {
                nearest = Reach{apparatus, terminal.get()};
                nearestDistance = d;
            }
        }
    }
    return nearest;
}

bool Terminal::nearToBinding(Chime chime) {
    const auto nearest = nearestInReach();
    // Only the nearest is tried: when it refuses, the end stays unbound.
    return nearest && tryBindTo(nearest->apparatus, nearest->terminal, chime);
}

bool Terminal::inReachOfTerminal() const {
    return nearestInReach().has_value();
}

bool Terminal::tryBindTo(BASEElectricity* coner, Terminal* bind, Chime chime) {
    if (coner->category() == ApparatusCategory::isPower && coner->kind() == ApparatusKind::ElecPowerStudent) {
        auto* supply = dynamic_cast<interfaces::IPowerSupplyBinding*>(coner);
        if (supply) {
            // Each supply terminal takes one wire end.
            for (int k = 0; k < 4; ++k) {
                const auto post = coner->posterMember("bposter" + std::to_string(k)).sprite;
                auto* open = dynamic_cast<utils::DynamicSprite*>(post.get());
                if (open && open->bindinger.lock().get() == bind && !bind->friendPostersArr.empty())
                    return false;
            }
            const std::string side = supply->get_group(bind);
            if (side == "left") {
                if (supply->rHave()) return false;
            } else if (supply->lHave() && !supply->isFan()) {
                return false;
            }
            bind = supply->qie(side == "left" ? "left" : "right", bind);
            if (!bind) return false;
        }
    }
    if (!bind->name) return false;
    const auto found = coner->owenBindingers.find(*bind->name);
    if (found == coner->owenBindingers.end() || !found->second) return false;
    Terminal* target = found->second;
    // An end dropped again without a pick-up (two fingers on one wire) leaves
    // its former group first: it is at one place, and no former partner may
    // go on naming it.
    if (!mPartners.empty()) breakBinding();

    std::vector<Terminal*> group = target->friendPostersArr;
    group.push_back(this);
    group.push_back(target);
    for (Terminal* member : std::vector<Terminal*>(group))
        member->bindingMultiPosters(group);

    auto* wire = dynamic_cast<interfaces::IElecWire*>(body);
    if (isConductor) {
        const auto sprite = binPoster();
        const auto targetSprite = target->binPoster();
        if (sprite) {
            sprite->setAlpha(0);
            if (targetSprite)
                if (const auto g = globalPosition(*targetSprite)) moveTo(*sprite, *g);
        }
        if (wire) wire->followLinkObj();
    }
    // A wire bound within 100 ms of its making (a restore) binds silently.
    if (chime == Chime::Sounds && shell::AppStr::VOLUME == 1 && wire && wire->getWorkingTime() > 100) {
        if (auto sound = shell::manager::RManager::getInstance().getSound("dao_xian_lian_jie")) sound->play();
    }
    coner->bindWire(bind, dynamic_cast<utils::DynamicMovieClip*>(binPoster().get()));
    platform::trace("我连上了，，，，，");
    return true;
}

void Terminal::breakBinding() {
    const std::vector<Terminal*> former = friendPostersArr;
    for (Terminal* partner : former)
        partner->bindingMultiPosters(former);
    clearPartners();
    if (isConductor)
        if (auto sprite = binPoster()) sprite->setAlpha(1);
}

void Terminal::clear_friend() {
    const std::vector<Terminal*> partners = mPartners;
    clearPartners();
    for (Terminal* partner : partners)
        leave(*partner);
    if (isConductor) return;
    // The wire ends that lay on this post met only here: with the post gone
    // none of them joins another, or the circuit would still close through
    // the missing post and the ends would still show clipped to it. Each comes
    // free at once, as a rebuild of the bench lays it.
    for (Terminal* partner : partners)
        if (partner->isConductor) partner->leaveEveryPartner();
}

void Terminal::leaveEveryPartner() {
    const std::vector<Terminal*> partners = mPartners;
    clearPartners();
    for (Terminal* partner : partners)
        leave(*partner);
    partnerGone();
}

void Terminal::bindingFllowIng() {
    const auto sprite = binPoster();
    if (!sprite || !sprite->parent()) return;
    const auto g = globalPosition(*sprite);
    // A copy, since a wire that follows may change the list; taken from the
    // kept buffer (a call made meanwhile starts with an empty one).
    std::vector<Terminal*> partners = std::move(mFollowing);
    partners.assign(friendPostersArr.begin(), friendPostersArr.end());
    for (Terminal* partner : partners) {
        if (!partner->isConductor) continue;
        if (auto end = partner->binPoster()) moveTo(*end, *g);
        if (auto* wire = dynamic_cast<interfaces::IElecWire*>(partner->body)) wire->followLinkObj();
    }
    mFollowing = std::move(partners);
}

void Terminal::bindingMultiPosters(const std::vector<Terminal*>& arr) {
    // `arr` may be this very list.
    const std::vector<Terminal*> group = arr;
    clearPartners();
    for (Terminal* member : group)
        if (member != this) addPartner(*member);
}

} // namespace circuit::experimentalapparatus::electricity
