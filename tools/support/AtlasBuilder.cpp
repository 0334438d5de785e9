/*
 * Packing runs in three stages: check and trim the pictures, order them by size, then try ever
 * larger pages until RectPacker places everything. Two orders are in use: sprites, stored and
 * regions share the name order, while items and placements follow the packing order, and order[k]
 * leads from the second to the first. Only the page that succeeds is painted, and its regions
 * leave in name order.
 */
#include "tools/support/AtlasBuilder.h"

#include "tools/support/RectPacker.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tools::support {

namespace {

struct Candidate {
    int width, height;
};

// Every power-of-two page up to maxSide that could hold `area`, smallest first;
// of two pages of one area the squarer, then the wider one.
std::vector<Candidate> pageSizes(long long area, int minWidth, int minHeight, int maxSide) {
    // The area is a lower bound that leaves out padding and gaps, so a page listed here may still
    // fail to hold the pictures.
    std::vector<Candidate> out;
    for (int w = 1; w <= maxSide; w *= 2)
        for (int h = 1; h <= maxSide; h *= 2)
            if (static_cast<long long>(w) * h >= area && w >= minWidth && h >= minHeight)
                out.push_back({w, h});
    // For area 5000 and minimums 60 x 40, 64 x 64 is too small. 128 x 64 and 64 x 128 tie on area
    // and on squareness, and the negated width puts 128 x 64 first.
    auto key = [](const Candidate& c) {
        return std::make_tuple(static_cast<long long>(c.width) * c.height,
                               std::abs(std::log2(c.width) - std::log2(c.height)), -c.width);
    };
    std::sort(out.begin(), out.end(),
              [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    return out;
}

} // namespace

std::variant<AtlasBuilder::Page, std::string> AtlasBuilder::build(std::vector<Sprite> sprites,
                                                                  const Options& options) {
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    // Sorting made equal names neighbours, so comparing each with the one before finds every
    // duplicate.
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i].name.empty()) return std::string("a picture has no name");
        if (i > 0 && sprites[i].name == sprites[i - 1].name)
            return "two pictures are named \"" + sprites[i].name + "\"";
        if (sprites[i].image.empty()) return "picture \"" + sprites[i].name + "\" is empty";
    }

    std::vector<Region> regions(sprites.size());
    std::vector<RgbaImage> stored(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const RgbaImage& image = sprites[i].image;
        Region& r = regions[i];
        r.name = sprites[i].name;
        RgbaImage::Box box{0, 0, image.width(), image.height()};
        if (options.trim) box = image.opaqueBounds();
        // A 20 x 10 picture with its box at 3, 2 gets frameX -3, frameY -2 and frame size 20 x 10.
        // A box covering the whole picture leaves the region untrimmed, with its frame fields at
        // zero.
        if (box != RgbaImage::Box{0, 0, image.width(), image.height()}) {
            r.trimmed = true;
            r.frameX = -box.x;
            r.frameY = -box.y;
            r.frameWidth = image.width();
            r.frameHeight = image.height();
            stored[i] = image.crop(box);
        } else {
            stored[i] = image;
        }
    }

    // Larger pictures first: they are the hard ones to place. Names settle ties.
    std::vector<size_t> order(sprites.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The negated sizes make an ascending sort put the largest first. The name makes keys unique,
    // so equal input gives the same order on each run.
    auto sizeKey = [&](size_t i) {
        const RgbaImage& s = stored[i];
        return std::make_tuple(-std::max(s.width(), s.height()),
                               -static_cast<long long>(s.width()) * s.height(), regions[i].name);
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizeKey(a) < sizeKey(b); });

    // The padding goes right of and below every picture; the bin is as much
    // larger than the page, so the last row and column need none.
    const int pad = std::max(options.padding, 0);
    std::vector<RectPacker::Size> items;
    long long area = 0;
    // If turning is allowed, only the short side must fit in both directions; otherwise width and
    // height each set their own minimum.
    int minWidth = 1, minHeight = 1;
    for (size_t i : order) {
        const int w = stored[i].width(), h = stored[i].height();
        items.push_back({w + pad, h + pad});
        area += static_cast<long long>(w) * h;
        const int shortSide = std::min(w, h), longSide = std::max(w, h);
        minWidth = std::max(minWidth, options.rotate ? shortSide : w);
        minHeight = std::max(minHeight, options.rotate ? shortSide : h);
        if (longSide > options.maxSide)
            return "picture \"" + regions[i].name + "\" is larger than " + std::to_string(options.maxSide) +
                   " pixels";
    }

    for (const Candidate& size : pageSizes(area, minWidth, minHeight, options.maxSide)) {
        // With padding 2, a page 64 wide gives a bin 66 wide: two pictures of width 31 take 33
        // each and fill it exactly, leaving 31 + 2 + 31 = 64 on the page.
        auto placements = RectPacker::pack(items, size.width + pad, size.height + pad, options.rotate);
        if (!placements) continue;
        Page page;
        page.image = RgbaImage(size.width, size.height);
        for (size_t k = 0; k < order.size(); ++k) {
            const size_t i = order[k];
            const RectPacker::Placement& at = (*placements)[k];
            Region& r = regions[i];
            // The size is read after turning, so width and height are swapped for a rotated
            // region, while its frame keeps the unturned measures.
            const RgbaImage picture = at.rotated ? stored[i].rotatedClockwise() : stored[i];
            r.x = at.x;
            r.y = at.y;
            r.width = picture.width();
            r.height = picture.height();
            r.rotated = at.rotated;
            page.image.blit(picture, r.x, r.y);
        }
        page.image.bleedColours(options.bleed);
        page.regions = std::move(regions);
        return page;
    }
    return "the pictures do not fit on a page of " + std::to_string(options.maxSide) + " x " +
           std::to_string(options.maxSide) + " pixels";
}

} // namespace tools::support
