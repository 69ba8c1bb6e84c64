/*
 * Makes cells through the engine's shared helper for autoreleased objects.
 */
#include "engine/scene/TableViewCell.h"

namespace stage {

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>();
}

}  // namespace stage
