#pragma once
#include "table/Table.h"
