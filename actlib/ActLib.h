#pragma once
// The routine action library in one include: the manager, the entry points and every act.
#include "actlib/ActCallFunc.h"
#include "actlib/ActDelay.h"
#include "actlib/ActJoint.h"
#include "actlib/ActMgr.h"
#include "actlib/ActMgrExtension.h"
#include "actlib/ActSeqences.h"
#include "actlib/ActTransforms.h"
#include "actlib/ActionUtils.h"
