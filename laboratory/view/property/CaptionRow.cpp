/*
 * Measures the visible captions, shrinks them together where needed, then places them by their
 * widths.
 */
#include "laboratory/view/property/CaptionRow.h"

#include "shell/base/ZvLabel.h"

#include <algorithm>
#include <cmath>

namespace laboratory::view::property {

void CaptionRow::layout(const std::vector<std::shared_ptr<shell::base::ZvLabel>>& captions, double left,
                        double right, double size, double gap) {
    std::vector<shell::base::ZvLabel*> shown;
    std::vector<double> widths;
    double total = 0;
    for (const auto& caption : captions) {
        if (!caption || !caption->visible()) continue;
        shown.push_back(caption.get());
        // Measured at the full size, not the label's present one, so a row shrunk earlier can grow
        // again.
        widths.push_back(caption->lineWidth(caption->text().value_or(""), size));
        total += widths.back();
    }
    if (shown.empty()) return;
    // Three captions of 130 between 50 and 410, at size 40 and gap 24: room is 360 - 48 = 312,
    // total 390, so all are drawn at 40 * 312 / 390 = 32.
    const double room = right - left - gap * static_cast<double>(shown.size() - 1);
    // Labels take whole sizes.
    const double drawn = total > room && total > 0 ? std::floor(size * std::max(0.0, room) / total) : size;
    for (size_t i = 0; i < shown.size(); ++i) {
        widths[i] *= drawn / size;
        if (shown[i]->size() == drawn) continue;
        shown[i]->setSize(static_cast<uint32_t>(drawn));
        shown[i]->restyle();
    }
    if (shown.size() == 1) {
        shown[0]->setX(left + (right - left - widths[0]) / 2);
        return;
    }
    double spread = right - left;
    for (double w : widths)
        spread -= w;
    // In that example the widths become 104 and the spread 48 / 2 = 24.
    spread /= static_cast<double>(shown.size() - 1);
    double x = left;
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setX(x);
        x += widths[i] + spread;
    }
}

} // namespace laboratory::view::property
