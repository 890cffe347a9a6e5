// The hypertext box's content and the letter spacing that lines its aligned
// tables up.
//
// Aligned tables count their widths in GBK bytes. No font draws every
// double-byte character exactly two Latin cells wide (CJK glyphs are about 1.7
// cells in the monospace font, and signs such as "∞" or "±" one cell), so each
// character gets the letter spacing that makes its advance equal its byte
// count times one cell, half a Chinese glyph: Chinese keeps its natural
// spacing and Latin text closes up a little.
//
// The spacing lives in each line's layout, not in the document, and a line
// gets it when it is first shown: the document is set in one piece however
// long the text, and the work per line is done for the lines on screen.
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/controls.h"
#include "platform/text.h"

namespace {

// A line whose spacing is set.
constexpr int kSpaced = 1;
// Lines spaced at once when the content is set: more than any screen holds.
constexpr int kLinesSpacedAtOnce = 300;

}  // namespace

void HypertextBox::setContent(const QByteArray& gbkBytes) {
    content_ = gbkBytes;
    contentText_.clear();
    contentPending_ = false;
    showText(text::fromGbk(gbkBytes));
}

void HypertextBox::setContentText(const QString& text) {
    content_.clear();
    contentText_ = text;
    contentPending_ = true;
    showText(text);
}

QByteArray HypertextBox::content() const {
    if (contentPending_) {
        content_ = text::toGbk(contentText_);
        contentText_.clear();
        contentPending_ = false;
    }
    return content_;
}

void HypertextBox::showText(const QString& text) {
    const QString shown = text::plainLineBreaks(text);
    const QFontMetricsF metrics(font());
    cell_ = metrics.horizontalAdvance(QStringLiteral("中")) / 2;
    spacing_.clear();
    setPlainText(shown);
    QTextBlock block = document()->firstBlock();
    for (int i = 0; i < kLinesSpacedAtOnce && block.isValid(); ++i, block = block.next()) spaceLine(block);
    moveCursor(QTextCursor::Start);
}

qreal HypertextBox::spacingOf(char32_t character, const QString& text) {
    const auto known = spacing_.constFind(character);
    if (known != spacing_.constEnd()) return known.value();
    const QFontMetricsF metrics(font());
    qreal spacing = text::gbkLength(text) * cell_ - metrics.horizontalAdvance(text);
    if (qAbs(spacing) < 0.01) spacing = 0;
    spacing_.insert(character, spacing);
    return spacing;
}

void HypertextBox::spaceLine(const QTextBlock& line) {
    QTextBlock block = line;
    if (block.userState() == kSpaced) return;
    block.setUserState(kSpaced);
    const QString t = block.text();
    QList<QTextLayout::FormatRange> ranges;
    int runStart = 0;
    qreal runSpacing = 0;
    auto close = [&](int end) {
        if (end > runStart && runSpacing != 0) {
            QTextLayout::FormatRange range;
            range.start = runStart;
            range.length = end - runStart;
            range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            range.format.setFontLetterSpacing(runSpacing);
            ranges << range;
        }
    };
    for (int i = 0; i < t.size();) {
        const bool pair = t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate();
        const int length = pair ? 2 : 1;
        const char32_t character = pair ? QChar::surrogateToUcs4(t.at(i), t.at(i + 1)) : t.at(i).unicode();
        const qreal spacing = spacingOf(character, t.mid(i, length));
        if (spacing != runSpacing) {
            close(i);
            runStart = i;
            runSpacing = spacing;
        }
        i += length;
    }
    close(int(t.size()));
    if (ranges.isEmpty()) return;
    block.layout()->setFormats(ranges);
    // Lays the line out again with its spacing.
    document()->markContentsDirty(block.position(), block.length());
}

void HypertextBox::paintEvent(QPaintEvent* event) {
    const qreal bottom = viewport()->rect().height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom) break;
        spaceLine(block);
    }
    QPlainTextEdit::paintEvent(event);
}
