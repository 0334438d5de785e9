/*
 * Checks a grid against a texture, then cuts the texture into nine sub-textures that share it as
 * their source. The constructor validates its arguments, converts the grid to points and stores
 * both before initialize() reads them back. frameOf() supplies the outer size to both steps, so an
 * untrimmed texture is handled as one whose frame starts at 0, 0 and has its own size.
 */
#include "ui/textures/Scale9Textures.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"

#include <optional>

namespace ui::textures {

using platform::geom::Rectangle;
using platform::lang::ArgumentError;
using platform::lang::ClassInfo;
using scene::textures::Texture;

// Every check comes before the first member is assigned, and the grid is worked on as a local
// copy, so the caller's rectangle is never changed.
Scale9Textures::Scale9Textures(scene::textures::TexturePtr texture, const Rectangle* scale9Grid) {
    if (!scale9Grid) throw platform::lang::nullObjectError();
    // Written so that NaN fails too.
    if (!(scale9Grid->width > 0)) throw ArgumentError(ZERO_WIDTH_ERROR);
    if (!(scale9Grid->height > 0)) throw ArgumentError(ZERO_HEIGHT_ERROR);
    if (!texture) throw platform::lang::nullObjectError();
    Rectangle grid = *scale9Grid;
    const double scale = texture->scale();
    // The grid must be in points before it is compared with the frame. At scale 2, a grid of 20,
    // 20, 60, 60 becomes 10, 10, 30, 30.
    if (scale != 1) grid.setTo(grid.x / scale, grid.y / scale, grid.width / scale, grid.height / scale);
    const Rectangle frame = frameOf(*texture);
    // A grid that ends exactly at the frame's edge is accepted and leaves a right column of width
    // 0.
    if (frame.width < grid.x + grid.width) throw ArgumentError(SUM_X_REGIONS_ERROR);
    if (frame.height < grid.y + grid.height) throw ArgumentError(SUM_Y_REGIONS_ERROR);
    _texture = std::move(texture);
    _scale9Grid = grid;
    // Must come last, since it reads _texture and _scale9Grid.
    initialize();
}

Scale9Textures::~Scale9Textures() = default;

ClassInfo& Scale9Textures::staticClassInfo() {
    static ClassInfo info("ui.textures::Scale9Textures", &NativeObject::staticClassInfo());
    return info;
}

Rectangle Scale9Textures::frameOf(const Texture& texture) {
    if (const Rectangle* frame = texture.frame()) return *frame;
    return Rectangle(0, 0, texture.width(), texture.height());
}

void Scale9Textures::initialize() {
    const Rectangle& grid = _scale9Grid;
    const Rectangle F = frameOf(*_texture);
    const double textureWidth = _texture->width();
    const double textureHeight = _texture->height();

    // Border sizes in the frame, then the same regions inside the texture, which
    // are smaller where the frame trims transparent margin away.
    const double leftWidth = grid.x;
    const double centerWidth = grid.width;
    const double rightWidth = F.width - grid.width - grid.x;
    const double topHeight = grid.y;
    const double middleHeight = grid.height;
    const double bottomHeight = F.height - grid.height - grid.y;

    // A frame that starts left of the texture has a negative x, so adding it removes the trimmed
    // margin from the left column.
    const double regionLeft = leftWidth + F.x;
    const double regionTop = topHeight + F.y;
    // Takes off only the margin trimmed on the right. With a texture 90 wide, a frame of x -5 and
    // width 100, and a grid of x 20 and width 50, rightWidth is 30 and regionRight is 30 - 10 + 5
    // = 25; regionLeft is 15, and 15 + 50 + 25 gives back 90.
    const double regionRight = rightWidth - (F.width - textureWidth) - F.x;
    const double regionBottom = bottomHeight - (F.height - textureHeight) - F.y;

    // A border that differs from its region has lost some margin, so the pieces touching that side
    // need a frame to restore their full size.
    const bool hasLeftFrame = regionLeft != leftWidth;
    const bool hasTopFrame = regionTop != topHeight;
    const bool hasRightFrame = regionRight != rightWidth;
    const bool hasBottomFrame = regionBottom != bottomHeight;

    // The first four numbers are the region inside the texture, the last four the piece's frame;
    // the frame is passed on only when `framed` is set.
    auto piece = [this](double rx, double ry, double rw, double rh, bool framed, double fx, double fy,
                        double fw, double fh) -> scene::textures::TexturePtr {
        std::optional<Rectangle> frame;
        if (framed) frame = Rectangle(fx, fy, fw, fh);
        return Texture::fromTexture(_texture, Rectangle(rx, ry, rw, rh), frame, false);
    };

    const double centerX = regionLeft + centerWidth;
    const double middleY = regionTop + middleHeight;
    // Only the left column takes F.x and only the top row takes F.y, because their margin lies
    // before the region. On the right and bottom the offset is 0 and the margin shows as a frame
    // larger than the region.
    _topLeft =
        piece(0, 0, regionLeft, regionTop, hasLeftFrame || hasTopFrame, F.x, F.y, leftWidth, topHeight);
    _topCenter = piece(regionLeft, 0, centerWidth, regionTop, hasTopFrame, 0, F.y, centerWidth, topHeight);
    _topRight = piece(centerX, 0, regionRight, regionTop, hasTopFrame || hasRightFrame, 0, F.y, rightWidth,
                      topHeight);
    _middleLeft =
        piece(0, regionTop, regionLeft, middleHeight, hasLeftFrame, F.x, 0, leftWidth, middleHeight);
    // The centre is cut at the full grid size, so it has no margin to restore.
    _middleCenter = piece(regionLeft, regionTop, centerWidth, middleHeight, false, 0, 0, 0, 0);
    _middleRight =
        piece(centerX, regionTop, regionRight, middleHeight, hasRightFrame, 0, 0, rightWidth, middleHeight);
    _bottomLeft = piece(0, middleY, regionLeft, regionBottom, hasLeftFrame || hasBottomFrame, F.x, 0,
                        leftWidth, bottomHeight);
    _bottomCenter = piece(regionLeft, middleY, centerWidth, regionBottom, hasBottomFrame, 0, 0, centerWidth,
                          bottomHeight);
    _bottomRight = piece(centerX, middleY, regionRight, regionBottom, hasBottomFrame || hasRightFrame, 0, 0,
                         rightWidth, bottomHeight);
}

} // namespace ui::textures
