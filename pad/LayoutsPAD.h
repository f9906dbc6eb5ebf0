#pragma once

// Record layouts of the PAD files that are read back a year later, each
// written down once as a table of fields: the generators build their lines
// from it and the previous-year readers cut the same columns from it.

#include "Decimal.h"

#include <QString>
#include <QStringView>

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

// The seven code-table files.
const LayoutPAD &LayoutORGAO();
const LayoutPAD &LayoutUNIORCAM();
const LayoutPAD &LayoutFUNCAO();
const LayoutPAD &LayoutSUBFUNC();
const LayoutPAD &LayoutPROGRAMA();
const LayoutPAD &LayoutPROJATIV();
const LayoutPAD &LayoutRUBRICA();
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
// The columns of last year's commitment, liquidation and payment files that
// are read back (up to the commitment's complement; the rest is RESTO).
const LayoutPAD &LayoutEMPENHOLido();
const LayoutPAD &LayoutLIQUIDACLido();
const LayoutPAD &LayoutPAGAMENTLido();

} // namespace qorva::pad
