// Stand-in until the drawing windows land.
#include "browse/drawings.h"

void viewRecordDrawings(Window*, Grid*) {}
