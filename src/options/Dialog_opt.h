#pragma once
// The options dialog: every option that shapes glyph data, the look of the
// simulated LCD panel and the scan-order demonstration. Modeless; built in
// code, every control carries its fixed name as objectName.
//
// The main window never reads the settings file for these options. It takes
// them from this dialog at fixed moments:
//   - each time the main window becomes active: ActivationValues();
//   - when "生成字模" is pressed and at each library batch: OptionsForGenerate(),
//     copied with zorvane::TakeGenerateFields();
//   - while generating and saving: the three switches, read when used.

#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "options/OptionWidgets.h"
#include "options/glyph_options.h"
#include "options/option_settings.h"
#include "options/scan_demo.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Reads section "Option" of the settings file beside the executable.
    explicit TForm2(QWidget* parent = nullptr);
    // Reads and later writes section "Option" of the given settings file.
    explicit TForm2(std::string settingsPath, QWidget* parent = nullptr);
    ~TForm2() override;

    const std::string& settingsPath() const { return settingsPath_; }
    // Whether the settings file gave the dialog's place; at first start the
    // main window chooses one.
    bool HasStoredPosition() const { return positionStored_; }

    // ---- Values for the main window ----

    // The glyph data options as the controls hold them now. The main window
    // copies the fields of "生成字模" (the four option indexes and the eight
    // affixes other than postfix) with zorvane::TakeGenerateFields; the other
    // fields are filled too, from the current controls.
    // dataFile names the file the data goes to when that is known (a library
    // run): C99 and sdas8051 then name their array after it unless
    // namebox gives a name.
    zorvane::GlyphDataOptions OptionsForGenerate(std::string_view dataFile = {}) const;

    struct LcdLookValues {
        std::uint32_t litcolor;   // 0x00BBGGRR, swatch Image1
        std::uint32_t darkcolor;  // 0x00BBGGRR, swatch Image2
        int lcdpix;               // side of one dot in screen pixels, 3..14
    };
    struct Activation {
        std::string postfix;  // GBK, the text of postfixbox
        int digicount;        // 1..9999; 16 for any other text
        int indexcount;       // 1..9999; 16 for any other text
        LcdLookValues look;
    };
    // What the main window takes each time it becomes active.
    Activation ActivationValues() const;

    // The switches, read when they are used.
    bool SimpFormatChecked() const;   // 输出精简格式: no header line
    bool ShortFormatChecked() const;  // 输出紧凑格式: no empty line after a glyph
    bool IndexFileChecked() const;    // 输出索引文件: write the index file

    // ---- Hooks for tests ----

    // Asks for a colour starting from initialBgr; nullopt when cancelled. The
    // default opens the standard colour dialog.
    using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t initialBgr)>;
    void SetColourChooser(ColourChooser chooser);
    // Told, once per run, that the settings file could not be written. The
    // default shows a warning that does not block.
    using SaveFailureReporter = std::function<void(const QString& message)>;
    void SetSaveFailureReporter(SaveFailureReporter reporter);

    // ---- Handlers ----
    // Run by the window events; public so tests can drive them directly.
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void FormDestroy();
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void hexdecdotClick();
    void userdefineboxClick();
    void nameboxChange();
    void Image1Click();
    void Image2Click();
    void orderdotClick();
    void changeorderClick();

    // The scan-order demonstration.
    void DrawDemoGrid();
    void ShowScanMemo();
    void Timer1Timer();
    int demoPosition() const { return demo_.position(); }

public Q_SLOTS:
    // Escape and the window's close button act as "取    消".
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Every control's value. The texts are kept as typed (a cancel gives
    // back "12a", not 16); the other controls hold fields of the record.
    struct ControlValues {
        zorvane::OptionSettings record;   // its counts, eleven affixes and place unused
        std::array<QString, 11> affixes;  // in the order of affixEdits_
        QString digicount;
        QString indexcount;
    };

    void BuildUi();
    void LoadSettings();
    // The one pair between the controls and the options: everything else
    // (settings file, "生成字模", cancel) goes through these.
    ControlValues ReadControls() const;
    void WriteControls(const ControlValues& values);
    // The options record the controls stand for; the dialog's place too.
    zorvane::OptionSettings SettingsOf(const ControlValues& values) const;
    static ControlValues ValuesOf(const zorvane::OptionSettings& settings);
    void StopDemo();
    void RestartDemo();
    void SwatchClick(zorvane::OptionSwatch* swatch);
    zorvane::Affixes AffixesFromEdits() const;
    void SetAffixEdits(const zorvane::Affixes& affixes);
    zorvane::Preset CurrentPreset() const;
    // The array name the edits show: namebox's, else the default.
    std::string EditName() const;

    std::string settingsPath_;
    bool positionStored_ = false;
    ControlValues snapshot_;  // as the dialog was last activated
    // The settings as read: what no control shows is written back as it was.
    zorvane::OptionSettings loaded_;
    bool formActive_ = false;   // between FormActivate and FormDeactivate
    bool saveFailureReported_ = false;
    std::uint32_t lastPickedColour_ = 0;  // the colour dialog starts here
    ColourChooser colourChooser_;
    SaveFailureReporter saveFailureReporter_;

    zorvane::ScanDemo demo_;
    zorvane::Bitmap demoGrid_;
    std::uint32_t demoLitColour_ = 0;

    zorvane::OptionRadioGroup* mirrordot = nullptr;
    zorvane::OptionRadioGroup* orderdot = nullptr;
    zorvane::OptionRadioGroup* changeorder = nullptr;
    zorvane::OptionRadioGroup* hexdecdot = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* userdefinebox = nullptr;
    QLineEdit* paraprefixbox = nullptr;
    QLineEdit* parapostfixbox = nullptr;
    QLineEdit* statprefixbox = nullptr;
    QLineEdit* statpostfixbox = nullptr;
    QLineEdit* numprefixbox = nullptr;
    QLineEdit* numpostfixbox = nullptr;
    QLineEdit* lineprefixbox = nullptr;
    QLineEdit* linepostfixbox = nullptr;
    QLineEdit* postfixbox = nullptr;
    QLineEdit* indexprefixbox = nullptr;
    QLineEdit* indexpostfixbox = nullptr;
    std::array<QLineEdit*, 11> affixEdits_{};
    std::array<QLabel*, 11> affixLabels_{};
    QLineEdit* namebox = nullptr;
    QComboBox* digicountbox = nullptr;
    QComboBox* indexcountbox = nullptr;
    zorvane::OptionSwatch* Image1 = nullptr;
    zorvane::OptionSwatch* Image2 = nullptr;
    QComboBox* lcdpixbox = nullptr;
    QCheckBox* indexbox = nullptr;
    QCheckBox* simpformatbox = nullptr;
    QCheckBox* shortbox = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QTextEdit*, 8> memos_{};
    zorvane::ScanDemoView* demoimage = nullptr;
};
