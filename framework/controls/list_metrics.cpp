#include "framework/controls/list_metrics.h"

int ListFontSize = -1;
int g_ListRowPadding = 6;
