/*
 * Builds the long-lived parts of the program and joins them with callbacks and signals. The
 * constructor makes the line from a set of services; the launch step then makes the panel, the
 * show-and-hide logic and the pointer tick, and after them the watchers that feed cards in.
 * Clipboard contents, screenshots and watched pictures meet in hang(), while wakes, window changes
 * and screen changes lead to refreshes or a new placement. The launch order matters, because many
 * steps dereference members that an earlier step made.
 */
#include "app/AppDelegate.h"

#include "app/CaptureSupport.h"
#include "app/DoorKeys.h"
#include "app/FileAccess.h"
#include "app/FullScreen.h"
#include "lineui/CardServices.h"
#include "notes/NoteReminder.h"
#include "app/InputMonitors.h"
#include "app/Leftovers.h"
#include "app/LinePanel.h"
#include "app/NoteDoors.h"
#include "app/PointerTick.h"
#include "app/ScreenshotInbox.h"
#include "app/VoicePlayback.h"
#include "app/SettingsSupport.h"
#include "app/ShowHideStateMachine.h"
#include "app/LoginItem.h"
#include "app/StatusItem.h"
#include "app/SaveTroubleNotice.h"
#include "app/StatusMenu.h"
#include "core/Localization.h"
#include "app/TerminationSignals.h"
#include "app/WindowPrivacy.h"
#include "probes/PrivacyProbe.h"
#include "settings/SettingsController.h"
#include "settings/SettingsShell.h"
#include "platform/Appearance.h"
#include "core/LineKeeper.h"
#include "core/QuillaneLog.h"
#include "lineui/GrabArea.h"
#include "editor/EditorStore.h"
#include "editor/ImageEditor.h"
#include "editor/Markup.h"
#include "lineui/LineView.h"
#include "lineui/Pager.h"
#include "lineui/SearchController.h"
#include "lineui/ZoomController.h"
#include "intake/CardPasteboard.h"
#include "platform/FileManager.h"
#include "platform/SystemSounds.h"
#include "intake/ClipboardKeeper.h"
#include "intake/ClipboardWatcher.h"
#include "intake/FolderWatchers.h"
#include "intake/Inbox.h"
#include "intake/QRScanner.h"
#include "intake/TextScanner.h"
#include "platform/ActiveWindow.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "platform/StoreWriter.h"
#include "platform/TextEngine.h"
#include "platform/SleepWatch.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace quillane {

namespace {

// The QPointer empties itself when the delegate is destroyed, so current() gives null afterwards
// rather than a dangling pointer.
QPointer<AppDelegate>& currentDelegate() {
    static QPointer<AppDelegate> delegate;
    return delegate;
}

} // namespace

// The line restores its cards inside the initialiser list, before currentDelegate() is set, so a
// service called during the restoring cannot count on current().
AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent), saveTroubleNotice_(new SaveTroubleNotice(this)),
      line_(std::make_unique<Line>(lineServices())) {
    NoteDoors::install(*line_);
    currentDelegate() = this;
}

AppDelegate::~AppDelegate() {
    // The watchers, monitors and the tick hold on to the line, its panel and the show-and-hide
    // logic, so they go first.
    const QObjectList watchers = children();
    // Works on a copy of children(), because each deleted child removes itself from the parent's
    // own list. The unique_ptr members go after this body, in reverse order of declaration, so the
    // line outlives the panel and the show-and-hide logic.
    qDeleteAll(watchers);
}

AppDelegate* AppDelegate::current() { return currentDelegate().data(); }

// Fills the callbacks through which the line reaches the rest of the program. The lambdas written
// here capture nothing and look up the shared objects when called, so the table can be built
// before the delegate is finished.
LineServices AppDelegate::lineServices() {
    LineServices services;
    services.picturesContain = [](const QString& path) { return Inbox::contains(path); };
    services.sweepPictures = [](const QSet<QString>& keeping) { Inbox::sweep(keeping); };
    services.beep = [] { QApplication::beep(); };
    services.registerZoom = [](const QList<Tolped>& cards) { ZoomController::shared().registerContentsOf(cards); };
    services.refreshZoom = [](const Tolped& card) { ZoomController::shared().refresh(card); };
    services.closeSearch = [] { SearchController::shared().close(); };
    CardPasteboard::install(services, Pasteboard::general());
    TextScanner::install(services);
    QRScanner::install(services);
    services.confirm = &AppDelegate::confirm;
    services.alert = &AppDelegate::alert;
    services.revealInFileManager = [](const QUrl& url) { FileManager::showItem(url.toLocalFile()); };
    services.openInViewer = [](const QUrl& url) { Markup::shared().openInPreview(url); };
    services.openInEditor = [](const QUrl& url) {
        if (ImageEditor::canOpen(url))
            ImageEditor::shared().open(url);
        else
            Markup::shared().openInPreview(url);
    };
    services.setMarkupSaveHook = [](std::function<void(const QUrl&)> hook) { Markup::shared().onSaved = std::move(hook); };
    services.playSound = [](const QString&, const QString& name, double volume) {
        return SystemSounds::play(name, volume);
    };
    services.reconcileReminders = [](const QList<std::pair<QUuid, Note>>& notes) {
        ReminderScheduler::NoteList list;
        for (const auto& [id, note] : notes)
            list.append({id, note});
        ReminderScheduler::shared().reconcile(list);
    };
    VoicePlayback::install(services);
    return services;
}

// Blocks the caller in exec()'s own event loop, so timers and signals are still served while the
// question stands. Return picks the accept button, the default; closing the box or pressing Escape
// counts as declining and gives false.
bool AppDelegate::confirm(const LineServices::Question& question) {
    QMessageBox box(QMessageBox::Warning, QString(), question.message);
    box.setInformativeText(question.informative);
    QPushButton* accept = box.addButton(question.accept, QMessageBox::AcceptRole);
    box.addButton(question.decline, QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.exec();
    return box.clickedButton() == accept;
}

void AppDelegate::alert(const QString& message, const QString& informative) {
    QMessageBox box(QMessageBox::Warning, QString(), message);
    box.setInformativeText(informative);
    box.exec();
}

// Gives the opposite of the stored value: with nothing stored boolValue() yields false and the
// answer is true. setPeeksAtNew(false) passes true for the key, which reads back here as false.
bool AppDelegate::peeksAtNew() {
    return !Defaults::shared().boolValue(ShowHideStateMachine::quietHangKey, false);
}

void AppDelegate::setPeeksAtNew(bool peeks) {
    SettingsSupport::storeAnswer(ShowHideStateMachine::quietHangKey, !peeks);
}

bool AppDelegate::opensFromNotch() { return PointerTick::opensFromNotch(); }

bool AppDelegate::panReversed() {
    return Defaults::shared().boolValue(InputMonitors::panReversedKey, true);
}

void AppDelegate::toggleLaunchAtLogin() {
    if (LoginItem::toggle())
        return;
    QMessageBox box(QMessageBox::Information, QString(),
                    Localization::string(QStringLiteral("Could not change the login setting")));
    box.setInformativeText(Localization::string(
        QStringLiteral("Make sure the autostart folder (~/.config/autostart) can be written, then try again.")));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// The setting is stored before the icon is updated, since updateStatusIcon() asks
// ClipboardWatcher::isEnabled() and not this argument. It is stored even while no watcher exists;
// startClipboardWatcher() then decides by isEnabled().
void AppDelegate::setClipboard(bool on) {
    Defaults::shared().set(ClipboardWatcher::enabledKey, on);
    if (clipboardWatcher_) {
        if (on)
            clipboardWatcher_->start();
        else
            clipboardWatcher_->stop();
    }
    updateStatusIcon();
}

void AppDelegate::updateStatusIcon() {
    if (statusItem_)
        statusItem_->updateIcon(ClipboardWatcher::isEnabled());
}

// A repeated call returns at the guard, as it would otherwise make a second menu and item.
// installInputMonitors() must have run before, because the item's presses are connected to
// inputMonitors_.
void AppDelegate::setUpStatusItem() {
    if (statusItem_)
        return;
    StatusMenu::Actions actions;
    const QPointer self(this);
    actions.showDeck = [self](Line::Deck deck) {
        if (self)
            self->showHide_->showDeck(deck);
    };
    actions.propped = [self] { return self && self->showHide_->propped(); };
    actions.prop = [self](bool on) {
        if (self)
            self->showHide_->prop(on);
    };
    actions.setClipboard = [self](bool on) {
        if (self)
            self->setClipboard(on);
    };
    actions.setScreenshotInbox = [self](bool on) {
        if (self)
            self->setScreenshotInbox(on);
    };
    actions.settleInbox = [self] {
        if (self)
            self->screenshotInbox_->checkLocation();
    };
    actions.openPinned = [self] {
        if (self)
            self->showHide_->openPinned();
    };
    actions.refresh = [self] {
        if (self)
            self->showHide_->refresh();
    };
    actions.openSettings = [] { SettingsController::shared().open(); };
    actions.quit = [] { quit(Quitting::askingTheWindows); };
    actions.capture = &CaptureSupport::begin;
    NoteDoors::install(actions);
    statusMenu_ = new StatusMenu(*line_, std::move(actions), this);
    statusItem_ = new StatusItem(*statusMenu_, this);
    connect(statusItem_, &StatusItem::pressed, inputMonitors_, &InputMonitors::statusItemPressed);
    updateStatusIcon();
}

// Runs the launch in order of dependency. makePanel() makes showHide_, panel_ and pointerTick_,
// which the input monitors, reminders and wake watch use, and registerHotkeys() makes doorKeys_,
// which wireSettings() dereferences without a check. The clipboard, screenshot and folder sources
// come after makePanel() because their cards pass through hang(), which calls showHide_.
void AppDelegate::applicationDidFinishLaunching() {
    // First: a signal sent as soon as the launch is logged quits the way the menu does (it is
    // read once this launch step is over), and none can end the process between the screenshot
    // folder's redirect and its restoring.
    watchForTermination();
    QuillaneLog::write(QStringLiteral("App launched"));
    Leftovers::remove();
    Appearance::apply(Appearance::current());
    // The hook looks at showHide_ when it is called, not now, so it can be set before makePanel()
    // has made it.
    line_->setOnPropToggle([self = QPointer(this)] {
        if (self)
            self->showHide_->prop(!self->showHide_->propped());
    });
    makePanel();
    CaptureSupport::install(*this);
    LineKeeper::setLine(line_.get());
    // A sync asked for before makeFolderWatchers() has run is dropped by the null check in
    // syncFolderWatchers(); the direct call further down makes up for it.
    LineKeeper::setFolderWatchSync([self = QPointer(this)] {
        if (self)
            self->syncFolderWatchers();
    });
    startClipboardWatcher();
    makeScreenshotInbox();
    screenshotInbox_->resume();
    makeFolderWatchers();
    syncFolderWatchers();
    registerHotkeys();
    installInputMonitors();
    wireSettings();
    subscribeToLine();
    connect(line_.get(), &Line::noteHung, this, [this] { showHide_->comeDown(); });
    // The editor's base copies and backups of a picture hold what it showed before any edit
    // (what a mosaic hid too): they leave the pictures folder with it.
    EditorStore::forgetTrashedPictures(this);
    setUpReminders();
    // Cards restored by the constructor are already counted here; with a count of 0 the line is
    // not brought down.
    if (line_->liveCount() > 0)
        showHide_->comeDown();
    watchWake();
    watchFrontmost();
    watchScreens();
    welcomeOnFirstLaunch();
    showHide_->refresh();
    if (comeForwardAfterLaunch_)
        showHide_->openPinned();
    QTimer::singleShot(statusItemDelayMs, this, &AppDelegate::setUpStatusItem);
}

// The preview hook keeps a reference to the line, so the line has to outlive the view. For the
// panel's view that holds because line_ is declared before panel_ and is destroyed after it. Each
// call also points the process-wide search model at the line it was given.
QWidget* AppDelegate::makeLineView(Line& line) {
    auto* view = new LineView(line);
    CardServices services;
    services.reminderCaption = [](const Note& note) { return NoteReminder::reminderCaption(note); };
    services.firstBlocked = [](const QList<QUrl>& urls) { return FileAccess::firstBlocked(urls); };
    services.toggleZoom = [](const QUuid& id, QPointF anchor) { ZoomController::shared().toggleZoom(id, anchor); };
    // Both installs must come before the services are moved into the view; hooks added afterwards
    // would not reach it.
    VoicePlayback::install(services, view);
    NoteDoors::install(services, view);
    view->setCardServices(std::move(services));
    view->cardMenuHooks.preview = [&line](const QUuid& id) {
        ZoomController::shared().toggleZoom(id, GrabArea::zoomAnchor(line, id));
    };
    SearchController::shared().model().setLine(&line);
    connect(view->pager(), &Pager::searchRequested, &SearchController::shared(), &SearchController::open);
    view->cardMenuHooks.firstBlocked = [](const QList<QUrl>& urls) {
        return FileAccess::firstBlocked(urls);
    };
    view->cardMenuHooks.openFileAccess = [] { FileAccess::openSettings(); };
    return view;
}

void AppDelegate::makePanel() {
    panel_ = std::make_unique<LinePanel>(makeLineView(*line_));
    // The shared editor can outlast this delegate, so the hook guards itself with a QPointer and
    // answers nullopt when there is no delegate or panel to measure.
    ImageEditor::shared().lineFrame = [self = QPointer(this)]() -> std::optional<QRect> {
        if (!self || !self->panel_)
            return std::nullopt;
        return self->panel_->frameGeometry();
    };
    ImageEditor::shared().screenUnderPointer = [] { return LinePanel::screenUnderPointer(); };
    panel_->depthProvider = [self = QPointer(this)] {
        if (self && self->line_->deck() == Line::Deck::notes)
            return LinePanel::notesDepth;
        return LinePanel::clipboardDepth;
    };
    NoteDoors::install(*panel_);
    placeUnderPointer();

    // The state machine and the pointer tick need each other: the tick's constructor takes the
    // state machine, while these hooks call the tick. They therefore capture this and look
    // pointerTick_ up when called, which must not happen before the tick is made below.
    ShowHideStateMachine::Hooks hooks;
    hooks.screenUnderPointer = &LinePanel::screenUnderPointer;
    hooks.startPointerTick = [this] {
        pointerTick_->start();
        pointerTick_->wake();
    };
    hooks.pagerRoom = [this] { return pointerTick_->pagerRoom(); };
    hooks.updateSpaceKey = [this] { updatePanelKeys(); };
    hooks.fullScreenActive = [](QScreen* screen) { return FullScreen::isActive(screen); };
    hooks.lineDidShow = [] { SearchController::shared().lineDidShow(); };
    hooks.lineDidHide = [] { SearchController::shared().lineDidHide(); };
    showHide_ = std::make_unique<ShowHideStateMachine>(*line_, *panel_, clock_, std::move(hooks));
    pointerTick_ = new PointerTick(*showHide_, *line_, *panel_, clock_, this);
    pointerTick_->switchDeck = [this](Line::Deck deck) { line_->setDeck(deck); };
    pointerTick_->bringDown = [this] { showHide_->restBringsDown(); };
    // lastFieldRect() is consulted only while the search is open; a closed search yields nullopt,
    // so an old rectangle does not count as a field.
    pointerTick_->openSearchField = []() -> std::optional<QRectF> {
        const SearchController& search = SearchController::shared();
        if (!search.model().isOpen())
            return std::nullopt;
        return search.lastFieldRect();
    };
    connect(pointerTick_, &PointerTick::inputRegionChanged, panel_.get(), &LinePanel::setInputRegion);
    CaptureSupport::keepAboveTheLine(*panel_, *pointerTick_);
}

// The actions hold a plain this, unlike the hooks given to shared objects: doorKeys_ belongs to
// the delegate and is destroyed with it.
void AppDelegate::registerHotkeys() {
    DoorKeys::Actions actions;
    actions.showDeck = [this](Line::Deck deck) { showHide_->showDeck(deck); };
    actions.updatePanelKeys = [this] { updatePanelKeys(); };
    actions.beginCapture = &CaptureSupport::begin;
    doorKeys_ = std::make_unique<DoorKeys>(std::move(actions));
    doorKeys_->registerHotkeys();
}

void AppDelegate::installSettingsShell() {
    SettingsShell& shell = SettingsShell::shared();
    shell.peeksAtNew = [] { return peeksAtNew(); };
    shell.setPeeksAtNew = [](bool peeks) { setPeeksAtNew(peeks); };
    shell.isLoginEnabled = [] { return LoginItem::isEnabled(); };
    shell.toggleLaunchAtLogin = [] { toggleLaunchAtLogin(); };
    shell.isHiddenFromCapture = [] { return WindowPrivacy::isHidden(); };
    shell.setHiddenFromCapture = [](bool hidden) { WindowPrivacy::set(hidden); };

    PrivacyProbe::Shell& probe = PrivacyProbe::shell();
    probe.normalSharingType = int(WindowPrivacy::normal());
    // The probe's panel wraps an empty widget, so it needs no line, and the unique_ptr leaves the
    // caller to destroy it.
    probe.makeLinePanel = [] { return std::unique_ptr<QWidget>(new LinePanel(new QWidget)); };
    probe.setKeptOut = [](QWidget* window, bool keptOut) {
        WindowPrivacy::setSharingType(window, keptOut ? WindowPrivacy::SharingType::none : WindowPrivacy::normal());
    };
    probe.isKeptOut = [](const QWidget* window) {
        return WindowPrivacy::sharingType(window) == WindowPrivacy::SharingType::none;
    };
    probe.windowsLeftOut = [] { return WindowPrivacy::windowsLeftOutOfCapture(false); };
}

void AppDelegate::wireSettings() {
    SettingsController::shared().setLine(line_.get());
    SettingsShell& shell = SettingsShell::shared();
    const QPointer self(this);
    shell.setScreenshotInbox = [self](bool on) {
        if (self)
            self->setScreenshotInbox(on);
    };
    doorKeys_->serveSettings(this);
}

void AppDelegate::installInputMonitors() {
    InputMonitors::Hooks hooks;
    hooks.cardFrame = [this](const QUuid& id) { return pointerTick_->cardFrame(id); };
    hooks.pointerOnScrollableCard = [this] {
        return pointerTick_->pointerOnScrollableCard(QCursor::pos());
    };
    hooks.zoomIsShowingAny = [] { return ZoomController::shared().isShowingAny(); };
    hooks.dismissZoom = [] { ZoomController::shared().dismiss(); };
    hooks.toggleZoom = [](const Tolped& card, const QPointF& anchor, QScreen* screen) {
        ZoomController::shared().toggle(card, anchor, screen);
    };
    inputMonitors_ = new InputMonitors(*line_, *showHide_, *panel_, std::move(hooks), this);
    // Connected before the watching begins, so the first menu bar click already reaches the tick.
    connect(inputMonitors_, &InputMonitors::menuBarClicked, pointerTick_,
            &PointerTick::suppressMenuBarTrigger);
    inputMonitors_->watchMenuBarClicks();
    inputMonitors_->watchOutsideClicks();
    inputMonitors_->watchScroll();
    inputMonitors_->watchSideButtons();
    inputMonitors_->watchZoomKey();
    inputMonitors_->watchSpacePreview();
    inputMonitors_->watchFrontmost();
}

// The null check covers the stretch of launch in which the state machine and the hotkeys exist but
// installInputMonitors() has not run.
void AppDelegate::updatePanelKeys() {
    if (inputMonitors_)
        inputMonitors_->updateSpaceKey();
}

// Leaves the panel where it is when no screen is found under the pointer. Deck and screen changes
// lead here too, so such an event can move the panel to the screen the pointer is on by then.
void AppDelegate::placeUnderPointer() {
    if (QScreen* screen = LinePanel::screenUnderPointer())
        panel_->place(screen);
}

// The watcher and its keeper are made even when the clipboard is switched off, so
// setClipboard(true) has something to start later.
void AppDelegate::startClipboardWatcher() {
    clipboardWatcher_ = new ClipboardWatcher(
        [self = QPointer(this)](const Payload& payload, const Origin& origin,
                                const std::optional<RichText>& rich) {
            if (self)
                self->hang(payload, origin, rich);
        },
        this);
    clipboardKeeper_ = new ClipboardKeeper(*line_, *clipboardWatcher_, Pasteboard::general(), this);
    if (ClipboardWatcher::isEnabled())
        clipboardWatcher_->start();
}

void AppDelegate::hang(const Payload& payload, const Origin& origin,
                       const std::optional<RichText>& rich) {
    showHide_->comeDown();
    line_->hang(payload, origin, false, false, rich);
}

// The card's time is the moment of hanging, in UTC, not the file's own time, and no rich text goes
// with it.
void AppDelegate::hangPicture(const QString& path, const std::optional<QString>& from) {
    hang(Payload::image(QUrl::fromLocalFile(path)), Origin(from, QDateTime::currentDateTimeUtc()));
}

void AppDelegate::acceptCapture(const QString& path, const std::optional<QString>& from) {
    // The inbox is told first: its onNew hook also ends in hangPicture(), and the same file could
    // otherwise be hung twice.
    if (screenshotInbox_)
        screenshotInbox_->ignore(path);
    hangPicture(path, from);
}

void AppDelegate::makeScreenshotInbox() {
    ScreenshotInbox::Hooks hooks;
    const QPointer self(this);
    hooks.onNew = [self](const QString& path) {
        if (self)
            self->hangPicture(path);
    };
    hooks.onChange = [self] {
        if (self)
            self->line_->prune();
    };
    screenshotInbox_ = new ScreenshotInbox(std::move(hooks), this);
}

// Dereferences the inbox without a check, so it may be called only after makeScreenshotInbox();
// the settings hook and the status menu are both wired later than that.
void AppDelegate::setScreenshotInbox(bool on) { screenshotInbox_->set(on); }

void AppDelegate::makeFolderWatchers() {
    folderWatchers_ = new FolderWatchers(
        [self = QPointer(this)](const QString& copy) {
            if (self)
                self->hangPicture(copy);
        },
        this);
}

void AppDelegate::syncFolderWatchers() {
    if (folderWatchers_)
        folderWatchers_->sync();
}

// Called through aboutToQuit, when the event loop ends. The settings window is released before
// sync(), so anything stored while it goes is still covered, and the flush comes last, after the
// steps that could queue a store.
void AppDelegate::applicationWillTerminate() {
    // A capture's reading under way stops at its next word rather than hold the quit up.
    TextEngine::stopAll();
    if (screenshotInbox_)
        screenshotInbox_->restoreOnExit();
    SettingsController::shared().releaseWindow();
    Defaults::shared().sync();
    // The stores handed to the writer are on disk before the program goes.
    StoreWriter::shared().flush();
}

void AppDelegate::quit(Quitting how) {
    if (how == Quitting::askingTheWindows)
        QCoreApplication::quit();
    else
        QCoreApplication::exit(0);
}

// showHide_ marks how far the launch has come: once makePanel() has made it the line opens
// directly; before that the wish is kept for the end of the launch step.
void AppDelegate::comeForward() {
    // A start that raced this one may ask before the launch is through: it is done then.
    if (showHide_)
        showHide_->openPinned();
    else
        comeForwardAfterLaunch_ = true;
}

// Both connections are made before install(), so a signal that arrives as soon as the handlers are
// in place already has a way to quit and to clean up.
void AppDelegate::watchForTermination() {
    terminationSignals_ = new TerminationSignals(this);
    connect(terminationSignals_, &TerminationSignals::received, this, [] { quit(Quitting::now); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    terminationSignals_->install();
}

void AppDelegate::subscribeToLine() {
    showHide_->followCards();
    // Queued, so the panel is placed after the code that switched the deck has returned. The deck
    // matters to the panel because depthProvider chooses the depth by it.
    connect(line_.get(), &Line::deckChanged, this, &AppDelegate::placeUnderPointer,
            Qt::QueuedConnection);
}

// Takes each note that is not falling, without looking at whether it has a reminder, so the list
// may hold notes with none. Of three notes with one falling, two are returned.
ReminderScheduler::NoteList AppDelegate::notesWithReminders() const {
    ReminderScheduler::NoteList notes;
    for (const Tolped& card : line_->notes())
        if (const Payload::NoteCase* note = card.payload.asNote(); note && !card.falling)
            notes.append({card.id, note->note});
    return notes;
}

// The provider and the fired handler are in place before deliverMissed(), so a reminder that fires
// from within that call is handled. The shared scheduler can outlast the delegate; the provider
// then returns an empty list.
void AppDelegate::setUpReminders() {
    ReminderScheduler& scheduler = ReminderScheduler::shared();
    scheduler.activate();
    scheduler.noteProvider = [self = QPointer(this)] {
        return self ? self->notesWithReminders() : ReminderScheduler::NoteList{};
    };
    // The deck is switched before opening, so the line opens on the notes, and the arrival is
    // recorded before focusRinging() is called.
    connect(&scheduler, &ReminderScheduler::noteReminderFired, this, [this](const QUuid& id) {
        line_->setDeck(Line::Deck::notes);
        showHide_->openPinned();
        line_->noteReminderArrived(id);
        showHide_->focusRinging();
    });
    scheduler.reconcile(scheduler.noteProvider());
    line_->refreshRinging(QDateTime::currentDateTimeUtc());
    scheduler.deliverMissed();
}

// A wake is noticed in two ways: over the system bus, and by checkClock() at intervals of 10,000
// ms, so where the bus is silent it may take about ten seconds.
void AppDelegate::watchWake() {
    sleepWatch_ = new SleepWatch(QDBusConnection::systemBus(), this);
    auto* clockCheck = new QTimer(this);
    connect(clockCheck, &QTimer::timeout, sleepWatch_, &SleepWatch::checkClock);
    clockCheck->start(clockCheckMs);
    pointerTick_->onEveryTick = [this](const QPoint& pointer) {
        if (inputMonitors_)
            inputMonitors_->updateSpaceKey(pointer);
    };
    // Time has passed unseen during sleep, so what depends on the clock is worked out again. A
    // reminder due at 03:00 on a machine asleep from 01:00 to 07:00 falls to deliverMissed() after
    // the wake.
    connect(sleepWatch_, &SleepWatch::woke, this, [this] {
        QuillaneLog::write(QStringLiteral("Woke: reminders read again"));
        line_->applyRetention();
        line_->refreshRinging(QDateTime::currentDateTimeUtc());
        ReminderScheduler& scheduler = ReminderScheduler::shared();
        scheduler.deliverMissed();
        if (scheduler.noteProvider)
            scheduler.reconcile(scheduler.noteProvider());
    });
}

// Refreshes at once and again 800 ms later, so a window state that settles only after the change,
// such as full screen, is read too.
void AppDelegate::watchFrontmost() {
    connect(&ActiveWindow::shared(), &ActiveWindow::frontChanged, this, [this] {
        showHide_->refresh();
        clock_.after(secondRefreshMs, this, [this] { showHide_->refresh(); });
    });
}

// Follows the geometry of the screens present now and of those plugged in later. There is no
// matching disconnect: Qt drops the connections when a QScreen is destroyed. The lambda below
// copies follow, because the local one ends with this method.
void AppDelegate::watchScreens() {
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &AppDelegate::placeUnderPointer);
        connect(screen, &QScreen::availableGeometryChanged, this, &AppDelegate::placeUnderPointer);
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        placeUnderPointer();
    });
    // Queued, so the panel is placed once Qt has finished dealing with the removal instead of in
    // the midst of it.
    connect(qApp, &QGuiApplication::screenRemoved, this, &AppDelegate::placeUnderPointer,
            Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &AppDelegate::placeUnderPointer);
}

void AppDelegate::welcomeOnFirstLaunch() {
    Defaults& defaults = Defaults::shared();
    if (defaults.boolValue(welcomedKey, false))
        return;
    // Stored before welcome() runs, so a second call finds the flag set and returns.
    defaults.set(welcomedKey, true);
    showHide_->welcome();
}

} // namespace quillane
