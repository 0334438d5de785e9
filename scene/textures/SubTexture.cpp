/*
 * Maps texture coordinates from a region's own unit square to the root texture. The constructor
 * builds a matrix for one step, from region to parent, and adjustTexCoords() chains these steps
 * upward through each SubTexture parent. adjustVertexData() first converts the coordinates of the
 * vertices, then shrinks a framed quad to the trimmed pixels.
 */
#include "scene/textures/SubTexture.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/utils/MatrixUtil.h"
#include "scene/utils/RectangleUtil.h"
#include "scene/utils/VertexData.h"

#include <numbers>

namespace scene::textures {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {
// Scratch of the coordinate conversion, which runs for every quad set up.
Matrix sMatrix;
// Both scratch objects are shared by all instances, so conversions must not run on several threads
// at once.
Point sTexCoords;
} // namespace

SubTexture::SubTexture(TexturePtr parentTexture, const std::optional<Rectangle>& region, bool ownsParent,
                       const std::optional<Rectangle>& frame, bool rotated)
    : mParent(std::move(parentTexture)), mOwnsParent(ownsParent), mFrame(frame), mRotated(rotated) {
    if (!mParent) throw platform::lang::nullObjectError();
    const double parentWidth = mParent->width();
    const double parentHeight = mParent->height();
    const Rectangle r = region ? *region : Rectangle(0, 0, parentWidth, parentHeight);

    // The region is measured as stored in the parent: a rotated region of 30 x 50 reports 50 x 30.
    mWidth = rotated ? r.height : r.width;
    mHeight = rotated ? r.width : r.height;

    if (rotated) {
        // The shift keeps the turned square inside 0 to 1: (x, y) becomes (1 - y, x), so the top
        // left corner lands at the top right.
        mTransformationMatrix.translate(0, -1);
        mTransformationMatrix.rotate(std::numbers::pi / 2.0);
    }
    // Scaling comes before the offset, which would otherwise be scaled too. For a 32 x 64 region
    // at (64, 0) in a 128 x 128 parent, (1, 1) becomes (0.25, 0.5), then (0.75, 0.5).
    mTransformationMatrix.scale(r.width / parentWidth, r.height / parentHeight);
    mTransformationMatrix.translate(r.x / parentWidth, r.y / parentHeight);
}

SubTexture::~SubTexture() = default;

platform::lang::ClassInfo& SubTexture::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.textures::SubTexture", &Texture::staticClassInfo());
    return info;
}

void SubTexture::registerClass() {
    staticClassInfo()
        .property<SubTexture>("ownsParent", &SubTexture::ownsParent)
        .property<SubTexture>("rotated", &SubTexture::rotated);
}

void SubTexture::dispose() {
    if (mOwnsParent) mParent->dispose();
    Texture::dispose();
}

void SubTexture::adjustVertexData(utils::VertexData& vertexData, int vertexID, int count) {
    adjustTexCoords(vertexData.rawData(),
                    vertexID * utils::VertexData::ELEMENTS_PER_VERTEX + utils::VertexData::TEXCOORD_OFFSET,
                    utils::VertexData::ELEMENTS_PER_VERTEX - 2, count);
    if (!mFrame) return;
    if (count != 4) throw platform::lang::ArgumentError("Textures with a frame can only be used on quads");

    // With a frame x of -10, a frame width of 100 and a texture width of 80, deltaRight is 10: the
    // quad shrinks from 0..100 to 10..90.
    const double deltaRight = mFrame->width + mFrame->x - mWidth;
    const double deltaBottom = mFrame->height + mFrame->y - mHeight;
    vertexData.translateVertex(vertexID, -mFrame->x, -mFrame->y);
    vertexData.translateVertex(vertexID + 1, -deltaRight, -mFrame->y);
    vertexData.translateVertex(vertexID + 2, -mFrame->x, -deltaBottom);
    vertexData.translateVertex(vertexID + 3, -deltaRight, -deltaBottom);
}

void SubTexture::adjustTexCoords(std::span<double> texCoords, int startIndex, int stride, int count) {
    const int64_t length = static_cast<int64_t>(texCoords.size());
    const int64_t step = static_cast<int64_t>(stride) + 2;
    // A step of zero or less would keep the loop below from advancing.
    if (step <= 0) throw platform::lang::RangeError("Texture coordinates: stride " + std::to_string(stride));
    int64_t n = count;
    // A negative count takes as many pairs as fit: 8 numbers from index 0 with stride 2 give 6 / 4
    // + 1 = 2 pairs.
    if (n < 0) n = (length - startIndex - 2) / step + 1;
    if (n <= 0) return;
    // Every pair must lie inside the list: nothing is written unless all of them do.
    const int64_t last = startIndex + (n - 1) * step;
    if (startIndex < 0 || last + 1 >= length)
        throw platform::lang::RangeError("Texture coordinates: " + std::to_string(n) + " pairs from index " +
                                         std::to_string(startIndex) + " reach past the " +
                                         std::to_string(length) + " numbers of the list");

    sMatrix.identity();
    sMatrix.concat(mTransformationMatrix);
    // The order matters: this texture's own matrix applies first, then each parent's, ending at
    // the first texture that is not a SubTexture.
    for (const Texture* texture = mParent.get(); auto* sub = dynamic_cast<const SubTexture*>(texture);
         texture = sub->mParent.get())
        sMatrix.concat(sub->mTransformationMatrix);

    for (int64_t i = startIndex; i <= last; i += step) {
        utils::MatrixUtil::transformCoords(sMatrix, texCoords[i], texCoords[i + 1], sTexCoords);
        texCoords[i] = sTexCoords.x;
        texCoords[i + 1] = sTexCoords.y;
    }
}

Rectangle SubTexture::clipping() const {
    const Point topLeft = utils::MatrixUtil::transformCoords(mTransformationMatrix, 0, 0);
    const Point bottomRight = utils::MatrixUtil::transformCoords(mTransformationMatrix, 1, 1);
    Rectangle clipping(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    // For a rotated texture (0, 0) maps to the right edge and (1, 1) to the left, which makes the
    // width negative until it is normalised.
    utils::RectangleUtil::normalize(clipping);
    return clipping;
}

} // namespace scene::textures
