#pragma once

#include <QObject>
#include <QString>

#include <memory>

class MenkUnicode;
class QMimeData;

// What a Menk text becomes when it leaves the window: Unicode Mongolian for screen readers and
// other programs, and on the clipboard beside the Menk text for pasting back into the program.
// One converter serves the whole run; the root makes it and hands it to QML as a singleton.
class MenkExport : public QObject {
    Q_OBJECT

public:
    // The clipboard format that carries the Menk codes themselves.
    static constexpr const char* menkMimeType = "application/x-tavelo-menk";

    // Over the bundled Noto font.
    explicit MenkExport(QObject* parent = nullptr);
    // Over a converter of the caller's (tests hand in one over another font).
    explicit MenkExport(std::unique_ptr<MenkUnicode> converter, QObject* parent = nullptr);
    ~MenkExport() override;

    // Unicode Mongolian for a Menk text.
    Q_INVOKABLE QString unicode(const QString& menk) const;
    // A name for assistive technology: the Unicode text with every private-use code that is
    // left (icon glyphs, codes the converter does not know) removed, and spaces tidied.
    Q_INVOKABLE QString spoken(const QString& menk) const;
    // Puts the Unicode text on the clipboard, with the Menk text as a second format. Nothing
    // happens for an empty text.
    Q_INVOKABLE void copy(const QString& menk) const;

    // Both formats of a Menk text, as copy() puts them on the clipboard.
    std::unique_ptr<QMimeData> mimeData(const QString& menk) const;
    // What a paste brings into a field: the Menk format when it is there, else the plain text
    // converted to Menk.
    QString menkFrom(const QMimeData& data) const;

private:
    std::unique_ptr<MenkUnicode> _converter;
};
