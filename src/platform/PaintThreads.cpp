#include "platform/PaintThreads.h"

#include <QThreadPool>

namespace quillane {

// Qt's raster fills use the global pool; nothing of ours does (our queues have pools of
// their own).
void PaintThreads::keepToOne() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

} // namespace quillane
