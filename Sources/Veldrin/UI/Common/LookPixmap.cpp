#include "Veldrin/UI/Common/LookPixmap.h"

#include <QLabel>
#include <QVariant>

#include "Veldrin/UI/Common/LookFollower.h"

namespace veldrin::LookPixmap {

void set(QLabel* label, const QString& key, std::function<QPixmap(const QPalette&)> draw) {
    static const char* const kKey = "veldrinLookPixmap";
    if (!label->pixmap().isNull() && label->property(kKey).toString() == key) return;
    LookFollower::setPixmap(label, std::move(draw));
    label->setProperty(kKey, key);
}

}  // namespace veldrin::LookPixmap
