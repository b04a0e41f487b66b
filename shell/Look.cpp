/*
 * Holds every colour, font and style rule the windows use in one place. Each colour role (Role)
 * maps to one swatch through rgb(), which the palette, the style sheet and the painting helpers
 * all read. The style sheet is read once from the resources, and each @Name in it is replaced by
 * the colour of the role of that name. wearPalette sets the application palette and installs a
 * filter that puts the palette back if anything replaces it. setKind tags a widget with a "look"
 * property and repolishes it so the style sheet's rules take effect.
 */
#include "shell/Look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLinearGradient>
#include <QMetaEnum>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Look {

namespace {

// The palette: every colour of the windows, each written once (AARRGGBB).
namespace Swatch {
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Yellow = 0xFFFFFF00;
constexpr QRgb SkyBlue = 0xFF87CEEB;
constexpr QRgb Beige = 0xFFF5F5DC;
constexpr QRgb AliceBlue = 0xFFF0F8FF;
constexpr QRgb Orange = 0xFFFFA500;
constexpr QRgb DarkBlue = 0xFF00008B;
constexpr QRgb Navy = 0xFF000080;
constexpr QRgb DeepCrimson = 0xFFC8102E;
constexpr QRgb DarkCyan = 0xFF008B8B;
constexpr QRgb FireBrick = 0xFFB22222;
constexpr QRgb LightGrey = 0xFFD3D3D3;
constexpr QRgb SteelBlue = 0xFF4682B4;
constexpr QRgb DeepBlue = 0xFF1E3F66;
constexpr QRgb Ink = 0xFF17365D;
constexpr QRgb GuideInk = 0xFF1E2F40;
constexpr QRgb Charcoal = 0xFF333333;
constexpr QRgb Slate = 0xFF4A5A6A;
constexpr QRgb Grey = 0xFF707070;
constexpr QRgb Rust = 0xFF8B1A10;
constexpr QRgb StripBlue = 0xFF1F4E86;
constexpr QRgb BandBlue = 0xFF1F4E79;
constexpr QRgb MistEdge = 0xFF9BB7D4;
constexpr QRgb PanelEdge = 0xFF9CB8D8;
constexpr QRgb PaleSteel = 0xFFB0C4DE;
constexpr QRgb SeparatorMist = 0xFFC9D9EC;
constexpr QRgb LoginMist = 0xFFE6EEF7;
constexpr QRgb CardEdge = 0xFF7FA6D3;
constexpr QRgb PositionMist = 0xFFEEF4FB;
constexpr QRgb SlotMist = 0xFFF3F7FC;
constexpr QRgb ExportMist = 0xFFEEF2F6;
constexpr QRgb ExportBand = 0xFFD6E4F0;
constexpr QRgb PassMist = 0xFFF4F7FB;
constexpr QRgb ButtonBlue = 0xFF5B93C4;
constexpr QRgb ButtonDeep = 0xFF2B5C8A;
constexpr QRgb ButtonHover = 0xFF6FA8DC;
constexpr QRgb ButtonHoverDeep = 0xFF33699C;
constexpr QRgb Amber = 0xFFFFC94A;
constexpr QRgb WorkAreaMist = 0xFFA9C1DC;
constexpr QRgb WorkAreaFoot = 0xFF87A8CC;
constexpr QRgb ArrowOrange = 0xFFF7B733;
constexpr QRgb ArrowOrangeDeep = 0xFFD9780A;
constexpr QRgb ArrowOrangeEdge = 0xFF9A5406;
constexpr QRgb ArrowGreen = 0xFF5CB87A;
constexpr QRgb ArrowGreenDeep = 0xFF2E7D4F;
constexpr QRgb ArrowGreenEdge = 0xFF1D5434;
constexpr QRgb RoyalBlue = 0xFF3A6EC8;
constexpr QRgb HistoryBlue = 0xFF1E5AA0;
constexpr QRgb CardShadeBlue = 0xFF9EC0E6;
constexpr QRgb CardShadeMist = 0xFFDCE9F7;
// The palette's ground and its shades, and the selection.
constexpr QRgb Control = 0xFFEFEFEF;
constexpr QRgb ControlLight = 0xFFFFFFFF;
constexpr QRgb ControlMidlight = 0xFFCACACA;
constexpr QRgb ControlMid = 0xFFB8B8B8;
constexpr QRgb ControlDark = 0xFF9F9F9F;
constexpr QRgb ControlShadow = 0xFF767676;
constexpr QRgb DisabledText = 0xFFBEBEBE;
constexpr QRgb DisabledDark = 0xFFBEBEBE;
constexpr QRgb DisabledShadow = 0xFFB1B1B1;
constexpr QRgb DisabledHighlight = 0xFF919191;
constexpr QRgb Selection = 0xFF308CC6;
constexpr QRgb LinkBlue = 0xFF0000FF;
constexpr QRgb LinkVisited = 0xFFFF00FF;
constexpr QRgb TipBack = 0xFFFFFFDC;
// An alpha of 0x80 makes this black half transparent, so placeholder text shows lighter than typed
// text.
constexpr QRgb Placeholder = 0x80000000;
// White seen through: the frames laid over a shade.
constexpr QRgb WhiteVeil215 = 0xD7FFFFFF;
// The number in each veil's name is its alpha byte in decimal: 0xD7 is 215, 0xC8 is 200, 0xAA is
// 170 and 0x46 is 70.
constexpr QRgb WhiteVeil200 = 0xC8FFFFFF;
constexpr QRgb WhiteVeil170 = 0xAAFFFFFF;
constexpr QRgb WhiteVeil70 = 0x46FFFFFF;
} // namespace Swatch

// An opaque colour becomes QColor::name's "#rrggbb", so SkyBlue gives "#87ceeb". Any other colour
// is written with its alpha as a 0–255 integer, so WhiteVeil70 gives "rgba(255, 255, 255, 70)".
QString sheetColour(QRgb colour)
{
    const QColor c = QColor::fromRgba(colour);
    if (c.alpha() == 255)
        return c.name();
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString readStyleSheet()
{
    QFile file(u":/look.qss"_s);
    // Without the resource the windows get an empty style sheet and keep only the palette, after a
    // warning.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Look: the style sheet :/look.qss is missing");
        return QString();
    }
    const QString text = QString::fromUtf8(file.readAll());
    // QMetaEnum::fromType works only if Role is registered with the meta-object system. Each
    // placeholder is looked up by the enumerator's exact name.
    const QMetaEnum roles = QMetaEnum::fromType<Role>();
    // A placeholder is "@" followed by letters only, so in "@Link;" the capture is "Link", which
    // becomes "#00008b".
    static const QRegularExpression placeholder(u"@([A-Za-z]+)"_s);
    QString out;
    // done is the index of the first character not yet copied. The text between placeholders is
    // copied unchanged.
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
        bool known = false;
        const int value = roles.keyToValue(m.captured(1).toLatin1().constData(), &known);
        out += QStringView(text).mid(done, m.capturedStart() - done);
        if (known) {
            out += sheetColour(rgb(Role(value)));
        } else {
            qWarning("Look: the style sheet names no colour role %s", qPrintable(m.captured(1)));
            // An unknown name is warned about and left in the sheet as written, "@" included.
            out += m.captured();
        }
        done = m.capturedEnd();
    }
    // Copies whatever follows the last placeholder, or the whole text if there was none.
    out += QStringView(text).mid(done);
    return out;
}

QFont family(const QString& name, int pointSize, bool bold = false)
{
    QFont f(name, pointSize);
    if (bold)
        f.setBold(true);
    return f;
}

} // namespace

// Several roles share one swatch (SteelBlue serves six). The switch has no default, so a role
// listed in the enum but not here falls through to the final return.
QRgb rgb(Role role)
{
    using namespace Swatch;
    switch (role) {
    case Role::FieldAtRest:
        return White;
    case Role::FieldFocused:
        return Yellow;
    case Role::FieldBorder:
        return SkyBlue;
    case Role::CardStateField:
        return Beige;
    case Role::SummaryField:
        return AliceBlue;
    case Role::FocusMark:
        return Yellow;
    case Role::FocusMarkFade:
        return White;

    case Role::Link:
        return DarkBlue;
    case Role::LinkPressed:
        return Orange;
    case Role::Caption:
        return DeepBlue;
    case Role::CardCaption:
        return Ink;
    case Role::Emphasis:
        return DeepCrimson;
    case Role::Waiting:
        return DarkCyan;
    case Role::InfoText:
        return Charcoal;
    case Role::FineText:
        return Slate;
    case Role::GuideText:
        return GuideInk;
    case Role::TextOnDark:
        return White;
    case Role::ChoiceText:
        return Black;
    case Role::LostPass:
        return Rust;
    case Role::FileFound:
        return Grey;
    case Role::FileMissing:
        return FireBrick;

    case Role::StatusText:
        return White;
    case Role::StatusStrip:
        return DeepBlue;
    case Role::CardStatusStrip:
        return StripBlue;
    case Role::HistoryStatusStrip:
        return Navy;

    case Role::Sheet:
        return White;
    case Role::SheetEdge:
        return MistEdge;
    case Role::PanelEdge:
        return Swatch::PanelEdge;
    case Role::TitleBandTop:
        return BandBlue;
    case Role::TitleBandFoot:
        return SteelBlue;
    case Role::Rule:
        return SkyBlue;
    case Role::Separator:
        return SteelBlue;
    case Role::ToolbarSeparator:
        return SeparatorMist;
    case Role::Toolbar:
        return White;
    case Role::LoginBodyTop:
        return White;
    case Role::LoginBodyFoot:
        return LoginMist;
    case Role::CardSheetBack:
        return WhiteVeil215;
    case Role::CardSheetEdge:
        return CardEdge;
    case Role::PositionBack:
        return PositionMist;
    case Role::AttachmentSlot:
        return SlotMist;
    case Role::ExportBack:
        return ExportMist;
    case Role::ExportBandTop:
        return White;
    case Role::ExportBandFoot:
        return ExportBand;
    case Role::SearchBackdrop:
        return WhiteVeil70;
    case Role::SearchBackdropEdge:
        return WhiteVeil170;
    case Role::PassField:
        return PassMist;
    case Role::PassFieldEdge:
        return PaleSteel;
    case Role::HistoryBack:
        return LightGrey;
    case Role::HistoryTitle:
        return Navy;
    case Role::YearLabelTop:
        return SteelBlue;
    case Role::YearLabelFoot:
        return DeepBlue;
    case Role::YearFrameBack:
        return WhiteVeil215;
    case Role::YearFrameEdge:
        return DeepBlue;
    case Role::PeriodBack:
        return WhiteVeil200;
    case Role::PeriodEdge:
        return SteelBlue;

    case Role::LauncherButtonTop:
        return ButtonBlue;
    case Role::LauncherButtonFoot:
        return ButtonDeep;
    case Role::LauncherButtonHoverTop:
        return ButtonHover;
    case Role::LauncherButtonHoverFoot:
        return ButtonHoverDeep;
    case Role::LauncherButtonPressedTop:
        return ButtonDeep;
    case Role::LauncherButtonPressedFoot:
        return DeepBlue;
    case Role::LauncherButtonEdge:
        return DeepBlue;
    case Role::LauncherButtonFocus:
        return Amber;
    case Role::WorkAreaEdge:
        return WorkAreaMist;
    case Role::WorkAreaFoot:
        return Swatch::WorkAreaFoot;
    case Role::LauncherFootEdge:
        return PaleSteel;
    case Role::WithdrawalTop:
        return ArrowOrange;
    case Role::WithdrawalFoot:
        return ArrowOrangeDeep;
    case Role::WithdrawalEdge:
        return ArrowOrangeEdge;
    case Role::ReturnTop:
        return ArrowGreen;
    case Role::ReturnFoot:
        return ArrowGreenDeep;
    case Role::ReturnEdge:
        return ArrowGreenEdge;
    case Role::ChoiceHoverEdge:
        return White;
    case Role::ChoiceFocusEdge:
        return DeepBlue;

    case Role::ScreenShadeTop:
        return SteelBlue;
    case Role::SearchShadeTop:
        return RoyalBlue;
    case Role::HistoryShadeTop:
        return HistoryBlue;
    case Role::CardShadeTop:
        return CardShadeBlue;
    case Role::CardShadeMiddle:
        return CardShadeMist;
    case Role::ShadeFoot:
        return White;

    case Role::ListText:
        return Black;
    case Role::ListBase:
        return White;
    }
    // Reached only by a value that matches no case above.
    return Black;
}

QColor color(Role role)
{
    return QColor::fromRgba(rgb(role));
}

// Point sizes are fixed per role, not derived from the system font. The launcher button's font
// gives only the family, so its size stays the default of a QFont built from a family name alone.
QFont font(FontRole role)
{
    const QString verdana = u"Verdana"_s;
    const QString tahoma = u"Tahoma"_s;
    const QString arial = u"Arial"_s;
    switch (role) {
    case FontRole::Field:
        return family(verdana, 12, true);
    case FontRole::Caption:
        return family(verdana, 10, true);
    case FontRole::Text:
        return family(verdana, 10);
    case FontRole::Prompt:
        return family(verdana, 11);
    case FontRole::Entry:
        return family(verdana, 12);
    case FontRole::Title:
        return family(verdana, 12, true);
    case FontRole::GuidePage:
        return family(verdana, 12, true);
    case FontRole::GroupTitle:
        return family(verdana, 11, true);
    case FontRole::AttachmentName:
        return family(verdana, 10, true);
    case FontRole::Position:
        return family(verdana, 14, true);
    case FontRole::Choice:
        return family(verdana, 16, true);
    case FontRole::Year:
        return family(verdana, 18, true);
    case FontRole::Heading:
        return family(verdana, 24, true);
    case FontRole::LauncherButton: {
        QFont f(verdana);
        f.setBold(true);
        return f;
    }
    case FontRole::CardCaption:
        return family(tahoma, 11, true);
    case FontRole::SlotCaption:
        return family(tahoma, 10, true);
    case FontRole::Link: {
        QFont f = family(tahoma, 14);
        f.setUnderline(true);
        return f;
    }
    case FontRole::Status:
        return family(tahoma, 12);
    case FontRole::Contact:
        return family(tahoma, 11);
    case FontRole::Notice:
        return family(tahoma, 9);
    case FontRole::GuideTitle:
        return family(arial, 16, true);
    case FontRole::PeriodTitle:
        return family(arial, 18, true);
    case FontRole::PassList: {
        QFont f(u"Courier New"_s, 12);
        // The monospace hint and fixed pitch steer font matching to a fixed-width face if Courier
        // New is missing, so the pass list's columns still line up.
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        return f;
    }
    }
    // Reached only by a value that matches no case above.
    return QFont();
}

// Active and Inactive receive the same colours, so a window looks the same with or without focus.
// Disabled differs in seven roles: WindowText, Base, Text, ButtonText, Dark, Shadow and Highlight.
// The colours not set here keep QPalette's defaults.
QPalette palette()
{
    using namespace Swatch;
    const auto c = [](QRgb rgba) { return QColor::fromRgba(rgba); };
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, c(Control));
        p.setColor(group, QPalette::WindowText, c(disabled ? DisabledText : Black));
        p.setColor(group, QPalette::Base, c(disabled ? Control : White));
        p.setColor(group, QPalette::AlternateBase, c(Control));
        p.setColor(group, QPalette::Text, c(disabled ? DisabledText : Black));
        p.setColor(group, QPalette::Button, c(Control));
        p.setColor(group, QPalette::ButtonText, c(disabled ? DisabledText : Black));
        p.setColor(group, QPalette::BrightText, c(White));
        p.setColor(group, QPalette::Light, c(ControlLight));
        p.setColor(group, QPalette::Midlight, c(ControlMidlight));
        p.setColor(group, QPalette::Mid, c(ControlMid));
        p.setColor(group, QPalette::Dark, c(disabled ? DisabledDark : ControlDark));
        p.setColor(group, QPalette::Shadow, c(disabled ? DisabledShadow : ControlShadow));
        p.setColor(group, QPalette::Highlight, c(disabled ? DisabledHighlight : Selection));
        p.setColor(group, QPalette::HighlightedText, c(White));
        p.setColor(group, QPalette::Link, c(LinkBlue));
        p.setColor(group, QPalette::LinkVisited, c(LinkVisited));
        p.setColor(group, QPalette::ToolTipBase, c(TipBack));
        p.setColor(group, QPalette::ToolTipText, c(Black));
        p.setColor(group, QPalette::PlaceholderText, c(Placeholder));
    }
    return p;
}

namespace {

// Puts the program's palette back whenever the application's palette is replaced.
class PaletteKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    // setPalette inside the handler raises another ApplicationPaletteChange. m_restoring keeps
    // that second event from restoring again, and the comparison skips palettes already equal to
    // the program's. Returning false lets every event reach its target as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_restoring &&
            QApplication::palette() != Look::palette()) {
            m_restoring = true;
            QApplication::setPalette(Look::palette());
            m_restoring = false;
        }
        return false;
    }

private:
    bool m_restoring = false;
};

} // namespace

// This may be called more than once, but only one keeper is ever created. The keeper is installed
// after the first setPalette, so that call does not pass through it. The keeper is a child of
// qApp, and QPointer clears itself if the keeper is destroyed, so a later call would install a new
// one.
void wearPalette()
{
    QApplication::setPalette(palette());
    static QPointer<PaletteKeeper> keeper;
    if (!keeper) {
        keeper = new PaletteKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
}

void setKind(QWidget* widget, Kind kind)
{
    // The property holds the enumerator's name, so Kind::Caption gives "Caption", which the style
    // sheet's rules can select on. A value with no name in the enum gives an empty string.
    widget->setProperty("look", QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(int(kind))));
    // The style matches its rules again with the property, and a widget that keeps measures taken
    // from its style when it was made (a group box's frame) takes them anew.
    QStyle* style = widget->style();
    // Polishing alone does not re-read the property, so the style unpolishes first. The
    // StyleChange event then makes widgets that cache style measures take them anew.
    style->unpolish(widget);
    style->polish(widget);
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(widget, &change);
}

QString styleSheet()
{
    // The file is read and its placeholders are replaced on the first call only. Every later call
    // and window gets the same text.
    static const QString sheet = readStyleSheet();
    return sheet;
}

void applyStyleSheet(QWidget* window)
{
    window->setStyleSheet(styleSheet());
}

// With a name, the declarations are wrapped in an object-name selector, so they reach only that
// widget. For example, "edtX" with Yellow gives "#edtX { background-color: #ffff00; border: 1px
// solid #87ceeb; padding: 1px 2px; }". With an empty name, the bare declarations apply to
// whichever widget the sheet is set on.
QString fieldStyleSheet(const QString& objectName, QRgb background)
{
    const QString body = u"background-color: %1; border: 1px solid %2; padding: 1px 2px;"_s.arg(
        sheetColour(background), sheetColour(rgb(Role::FieldBorder)));
    if (objectName.isEmpty())
        return body;
    return u"#%1 { %2 }"_s.arg(objectName, body);
}

void paintShade(QWidget* widget, Shade shade)
{
    // The gradient runs straight down the widget's height. Each shade sets its own top colour,
    // CardFile adds a middle stop at 55%, and every shade ends in ShadeFoot. A QPainter on a
    // widget works only inside its paint event, so call this from paintEvent.
    QLinearGradient gradient(0, 0, 0, widget->height());
    switch (shade) {
    case Shade::Screen:
        gradient.setColorAt(0, color(Role::ScreenShadeTop));
        break;
    case Shade::CardFile:
        gradient.setColorAt(0, color(Role::CardShadeTop));
        gradient.setColorAt(0.55, color(Role::CardShadeMiddle));
        break;
    case Shade::Search:
        gradient.setColorAt(0, color(Role::SearchShadeTop));
        break;
    case Shade::History:
        gradient.setColorAt(0, color(Role::HistoryShadeTop));
        break;
    }
    gradient.setColorAt(1, color(Role::ShadeFoot));
    QPainter painter(widget);
    painter.fillRect(widget->rect(), gradient);
}

void paintFocusMark(QWidget* mark)
{
    // Like paintShade, this must be called from the mark's paint event.
    QPainter painter(mark);
    const QRect r = mark->rect();
    painter.fillRect(r, color(Role::FocusMark));
    QLinearGradient fade(r.topLeft(), r.bottomRight());
    fade.setColorAt(0.0, color(Role::FocusMark));
    fade.setColorAt(1.0, color(Role::FocusMarkFade));
    painter.setPen(QPen(QBrush(fade), 2));
    // The 2-pixel pen straddles the path it strokes, so the rectangle is pulled in by one pixel to
    // keep the whole border inside the widget. On a 20 by 10 mark the path runs from (1,1) to
    // (19,9), and the border covers columns 0–2 and 18–20. The border fades along the diagonal
    // from FocusMark at the top left to FocusMarkFade at the bottom right.
    painter.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
}

} // namespace Look
