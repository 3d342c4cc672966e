/*
 * Defines the shared list sizes with their start-up values.
 */
#include "framework/controls/list_metrics.h"

int ListFontSize = -1;
int MultiListFontSize = 90;
int g_ListRowPadding = 6;
