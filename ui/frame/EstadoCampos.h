#pragma once

// Browse and edit states of a register window's controls. The rules go by the
// kind of control, its object name and its tag; Qt controls carry what they
// need for that in dynamic properties.

#include <QColor>

class QObject;
class QWidget;

namespace qorva {

// int: the tag the rules test (99 leave alone, 66/55/2/3 special buttons and combos).
inline constexpr char kPropriedadeTag[] = "tag";
// bool: the control edits a data-set field (it keeps its text between states).
inline constexpr char kPropriedadeLigadoADados[] = "dataAware";
// QString "bitmap" or "framed" on a push button; absent: a plain button.
inline constexpr char kPropriedadeTipoBotao[] = "buttonKind";
// bool: set on combo boxes in browse state; an editable combo's line edit follows it.
inline constexpr char kPropriedadeSomenteLeitura[] = "readOnly";

// Background of controls in browse state.
inline const QColor kCorCampoInativo{0xE8, 0xE8, 0xE8};

enum class TipoBotao { Simples, ComImagem, Emoldurado };

int tagDe(const QObject *object);
void defineTag(QObject *object, int tag);
TipoBotao tipoDeBotao(const QObject *button);
void defineTipoDeBotao(QObject *button, TipoBotao kind);
void defineLigadoADados(QObject *control, bool dataAware = true);

// Browse state: edits disabled and grey, action buttons by their rules. Inside
// an MDI child it also enables the main window's menus and gives back the tool
// buttons that the edit state took (a button disabled before stays disabled).
void DesabilitaCampos(QWidget *janela);
// Edit state: edits enabled, plain edits emptied. Inside an MDI child it also
// disables the main window's menus and tool buttons, so no other window is
// opened while a record is being edited.
void HabilitaCampos(QWidget *janela);

} // namespace qorva
