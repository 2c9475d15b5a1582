#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace quillane {

class Line;
class SettingsTabRow;

// The settings window's content: the row of tabs, a divider and the page of the chosen tab.
// A page lives only while its tab is chosen: it is made afresh, from the stored settings,
// each time its tab is chosen and after every change of the interface language (which keeps
// the chosen tab). Works without a line (the renderer).
class SettingsView : public QWidget {
    Q_OBJECT
public:
    enum class Section { general, invocation, capture, clipboard, keeping, privacyTransfer, permissions, about };
    static constexpr int width = 700;
    static constexpr int height = 620;

    static QList<Section> allCases();
    static QString rawValue(Section section);
    static std::optional<Section> fromRawValue(const QString& raw);
    static QString label(Section section);
    static QString symbol(Section section);

    explicit SettingsView(Line* line, Section section = Section::general, QWidget* parent = nullptr);

    Section section() const { return section_; }
    void setSection(Section section);
    QWidget* page() const { return page_; }
    SettingsTabRow* tabRow() const { return tabRow_; }
    int languageToken() const { return languageToken_; }

signals:
    void languageChanged();

private:
    void build();
    void showPage();
    QWidget* makePage(Section section);

    QPointer<Line> line_;
    Section section_;
    int languageToken_ = 0;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    SettingsTabRow* tabRow_ = nullptr;
    QWidget* page_ = nullptr;
};

} // namespace quillane
