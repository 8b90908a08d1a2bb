#pragma once
// The systems of the three item data components that the HUD and the pick-up read: an icon with a name
// and description, a name shown under the mouse, and the mark of a book. They update nothing of their
// own; their pass does only the updator's bookkeeping (entities marked for killing go after the loop).

#include "component_framework/component_updator.h"
#include "components/items/book_component.h"
#include "components/items/ui_icon_component.h"
#include "components/items/ui_info_component.h"

class UIIconSystem : public ZEF::ComponentUpdator<UIIconComponent, UIIconSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

class UIInfoSystem : public ZEF::ComponentUpdator<UIInfoComponent, UIInfoSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

class BookSystem : public ZEF::ComponentUpdator<BookComponent, BookSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
