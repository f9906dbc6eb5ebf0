#pragma once

// Record layouts of the PAD files that are read back a year later, each
// written down once as a table of fields: the generators build their lines
// from it and the previous-year readers cut the same columns from it.

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace qorva::pad {

// How a field is written (the encodings of CamposPAD).
enum class TipoCampo {
    Codigo,        // digits only, zero-filled on the left (Codigo)
    Texto,         // cut and blank-padded (Texto)
    ZeroEsquerda,  // zero-filled on the left as it stands (ZeroEsquerda)
    ValorComSinal, // amount in cents, "-" in front when below zero (ValorComSinal)
    Pronto,        // composed by the generator; only its width is checked
};

struct CampoPAD {
    QString nome;
    int tamanho = 0;
    TipoCampo tipo = TipoCampo::Codigo;
    int inicio = 0; // first column, counted from 1
    int fim() const { return inicio + tamanho - 1; }
};

// Reading a field back by its kind. Codes and zero-filled fields are plain
// numbers, written without a sign; only a signed amount carries one, a "-"
// in front. A sign where the kind has none is no value the module wrote:
// "-020" or "+202" in a year is refused, not read as -20 or 202. Nor is a
// blank beside a code's digits, which are always zero-filled: " 202".
bool NumeroSemSinal(TipoCampo tipo);
// Refuses (std::invalid_argument, the reason in Portuguese) a "+" or "-" in
// valor, cut from field c, when c is a plain number, and a blank beside the
// characters of a code (a field all blank is an absent value).
void ConfereSinal(const CampoPAD &c, QStringView valor);
// A plain-number field read as an integer (a year): decimal digits only. A
// sign, a blank beside them or any other character, or nothing at all, is
// refused (std::invalid_argument, the reason in Portuguese). A field of
// another kind is a program error (std::logic_error).
qint64 LeInteiroCampo(const CampoPAD &c, QStringView valor);

// A field's value as the generator hands it: text, or an amount.
using ValorCampo = std::variant<QString, Decimal>;

class LayoutPAD {
public:
    // The fields in line order; their columns follow from the widths.
    LayoutPAD(QString arquivo, std::vector<CampoPAD> campos);

    const QString &arquivo() const { return arquivo_; }
    const std::vector<CampoPAD> &campos() const { return campos_; }
    // Characters of a record line.
    int tamanho() const { return tamanho_; }
    // The field of that name; a name the layout does not have is a program
    // error (std::logic_error).
    const CampoPAD &campo(QStringView nome) const;

    // A record line from one value per field, in field order, each encoded by
    // its kind. A missing value, an amount for a text field or a composed
    // value of another width is a program error (std::logic_error).
    QString linha(const std::vector<ValorCampo> &valores) const;
    // The field's characters in a record line, by its columns (shorter when
    // the line ends before the field does).
    QString corta(const QString &linha, QStringView nome) const;

private:
    QString arquivo_;
    std::vector<CampoPAD> campos_;
    int tamanho_ = 0;
};

// A record line of a layout built field by field as Windows-1252 bytes, for
// files of tens of thousands of lines read through typed rows: each value is
// encoded by its field's kind and appended straight to a buffer, which keeps
// its room from line to line (or gathers a file's lines one after another).
// The bytes equal those of LayoutPAD::linha for the same values. A value of
// the wrong kind, a composed value of another width or a line left short is a
// program error (std::logic_error).
class LinhaBytesPAD {
public:
    // The line takes the layout's width at the buffer's end; the buffer must
    // not change until the line is finished.
    LinhaBytesPAD(const LayoutPAD &layout, QByteArray &buffer);
    // The next field from text, encoded by its kind.
    LinhaBytesPAD &texto(std::string_view valor);
    // The next field, an amount in cents: a signed-amount field, or a composed
    // one given the signed encoding of its width.
    LinhaBytesPAD &valorComSinal(std::int64_t centavos);
    // The next field, composed: the amount's absolute value in its width.
    LinhaBytesPAD &valor(std::int64_t centavos);
    // The next field, composed: the digits of valor, zero-filled on the left
    // (Codigo) in its width.
    LinhaBytesPAD &codigo(std::string_view valor);
    // The next field, a code from an integer: its digits, zero-filled on the
    // left (Codigo).
    LinhaBytesPAD &numero(qint64 valor);
    // The next field, composed: the date as "ddmmyyyy" (Data).
    LinhaBytesPAD &data(const QDate &d);
    // The next field, composed: zeros.
    LinhaBytesPAD &zeros();
    // The finished line, exactly the layout's width.
    QByteArrayView linha() const;

private:
    const CampoPAD &proximo();
    const CampoPAD &composto();

    const LayoutPAD &layout_;
    QByteArray &buffer_;
    qsizetype inicio_ = 0;
    char *escrita_ = nullptr; // where the next field goes
    std::size_t campo_ = 0;
};

// A record line of a layout built field by field as text, for the movement
// files of hundreds of thousands of lines: each value is encoded by its
// field's kind straight into the line, with no string made per field. The
// text equals that of LayoutPAD::linha for the same values. A value of the
// wrong kind, a composed value of another width or a line left short is a
// program error (std::logic_error).
class LinhaTextoPAD {
public:
    explicit LinhaTextoPAD(const LayoutPAD &layout);
    // The next field, a code: its digits, zero-filled on the left.
    LinhaTextoPAD &codigo(QStringView valor);
    LinhaTextoPAD &codigo(qint64 valor);
    // The next field, a text: cut, line breaks and tabs as blanks, blanks on the right.
    LinhaTextoPAD &texto(QStringView valor);
    // The next field, a code or zero-filled field with no value: zeros.
    LinhaTextoPAD &zeros();
    // The next field, a text with no value: blanks.
    LinhaTextoPAD &brancos();
    // The next field, composed: exactly its width.
    LinhaTextoPAD &pronto(QStringView valor);
    // The next field, composed: the date as "ddmmyyyy" (Data).
    LinhaTextoPAD &data(const QDate &d);
    // The next field, composed: the amount's absolute value in cents (Valor)
    // in its width.
    LinhaTextoPAD &valor(const Decimal &v);
    // The next two fields, composed: the amount's absolute value in cents
    // (Valor), then its sign, "-" below zero, else "+" (Sinal).
    LinhaTextoPAD &valorComSinalSeparado(const Decimal &v);
    // The finished line, exactly the layout's width.
    const QString &linha() const;

private:
    const CampoPAD &proximo(TipoCampo tipo);

    const LayoutPAD &layout_;
    QString linha_;
    std::size_t campo_ = 0;
};

// The seven code-table files.
const LayoutPAD &LayoutORGAO();
const LayoutPAD &LayoutUNIORCAM();
const LayoutPAD &LayoutFUNCAO();
const LayoutPAD &LayoutSUBFUNC();
const LayoutPAD &LayoutPROGRAMA();
const LayoutPAD &LayoutPROJATIV();
const LayoutPAD &LayoutRUBRICA();
// The resources and the suppliers.
const LayoutPAD &LayoutRECURSO();
const LayoutPAD &LayoutCREDOR();
// The revenue files and the bimonthly movement of the accounts.
const LayoutPAD &LayoutRECEITA();
const LayoutPAD &LayoutBAL_REC();
const LayoutPAD &LayoutBVMOVANT();
// The previous-period files: the revenue balance, the monthly revenue, the
// expense items by bimester and the closing trial balance of last year. The
// trial balance's record repeats the first 257 columns of last year's
// BVER_ENC, which is read back through it.
const LayoutPAD &LayoutBREC_ANT();
const LayoutPAD &LayoutREC_ANT();
const LayoutPAD &LayoutBRUB_ANT();
const LayoutPAD &LayoutBVER_ANT();
// The monthly and the closing trial balance (BAL_VER, BVER_ENC), one record
// of the same columns. Balances are netted: at most one side of each carries
// the difference, and every amount is written without its sign.
const LayoutPAD &LayoutBAL_VER();
// The extra-budgetary movement: the final balance written without its sign.
const LayoutPAD &LayoutRD_EXTRA();
// The expenditure movement files: commitments, liquidations and payments.
// Last year's are read back by these same columns. The commitment number
// (NUMERO) is "000", the year and six digits; the amount (VALOR) is in
// cents without its sign, which follows it (SINAL).
const LayoutPAD &LayoutEMPENHO();
const LayoutPAD &LayoutLIQUIDAC();
const LayoutPAD &LayoutPAGAMENT();
// The expenditure balance: the allotment and the movement amounts composed
// by the generator, each written without its sign (13 zeros for no movement).
const LayoutPAD &LayoutBAL_DESP();
// The decrees: the dates and amounts composed by the generator (an empty
// date as eight zeros).
const LayoutPAD &LayoutDECRETO();
// The bank accounts: the resource and the account number composed by the
// generator.
const LayoutPAD &LayoutCTA_DISP();
// The general journal: the document number, date, amount and the cleaned
// history composed by the generator.
const LayoutPAD &LayoutTCE_4111();
// The register of the persons responsible, with the period's dates and the
// day of generation composed by the generator.
const LayoutPAD &LayoutCADASTRO();
// The note of LEIAME: its one line is the long observation, or, when there is
// none, "Sem Informações" in a shorter line.
const LayoutPAD &LayoutLEIAME();
const LayoutPAD &LayoutLEIAME_SEM_INFORMACOES();

} // namespace qorva::pad
