#include "MenkExport.h"

#include "MenkUnicode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

bool privateUse(QChar c) {
    return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
}

} // namespace

MenkExport::MenkExport(QObject* parent)
    : MenkExport(std::make_unique<MenkUnicode>(), parent) {}

MenkExport::MenkExport(std::unique_ptr<MenkUnicode> converter, QObject* parent)
    : QObject(parent)
    , _converter(std::move(converter)) {}

MenkExport::~MenkExport() = default;

QString MenkExport::unicode(const QString& menk) const {
    return _converter->unicode(menk);
}

QString MenkExport::spoken(const QString& menk) const {
    QString text = unicode(menk);
    text.removeIf(privateUse);
    return text.simplified();
}

std::unique_ptr<QMimeData> MenkExport::mimeData(const QString& menk) const {
    auto data = std::make_unique<QMimeData>();
    data->setText(unicode(menk));
    data->setData(QString::fromLatin1(menkMimeType), menk.toUtf8());
    return data;
}

void MenkExport::copy(const QString& menk) const {
    if (menk.isEmpty())
        return;
    // The clipboard takes the data over.
    QGuiApplication::clipboard()->setMimeData(mimeData(menk).release());
}

QString MenkExport::menkFrom(const QMimeData& data) const {
    const QString menkType = QString::fromLatin1(menkMimeType);
    if (data.hasFormat(menkType))
        return QString::fromUtf8(data.data(menkType));
    return _converter->menk(data.text());
}
