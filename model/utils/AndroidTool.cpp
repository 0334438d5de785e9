/*
 * Holds the shared instance, built on the first call and kept until exit.
 */
#include "model/utils/AndroidTool.h"

namespace model::utils {

AndroidTool& AndroidTool::getInstance() {
    static AndroidTool instance;
    return instance;
}

} // namespace model::utils
