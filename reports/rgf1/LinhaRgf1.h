#pragma once

// The rows of the personnel-expenditure annex and the context the engine
// hands the line builder. The builder keeps nothing: every operation reads
// the context it is given and returns lines, statements or sums.

#include "LinhaRcl.h"
#include "Periodicidade.h"

#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <algorithm>
#include <array>
#include <tuple>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

// One row of ANEXO_RGF_01 as the engine holds it.
struct LinhaRgf1 {
    int NIVEL_1 = 0;
    int NIVEL_2 = 0;
    int NIVEL_3 = 0;
    int CODIGO = 0;
    QString DESCRICAO;
    std::optional<Decimal> VALOR; // amount of an RCL or limit line; null elsewhere
    std::optional<Decimal> PERC1; // its share of the RCL; null on the RCL line
    std::array<Decimal, 12> MESES{}; // MES1 .. MES12; MES12 is the reference month
    Decimal RNPROC;                  // unprocessed payables ("RE" row)
    Decimal TOTAL;
    QString FILTRO;         // "SQL", "SOMA", "MANUAL" or "MES"
    QString TIPO_RELATORIO; // "DESPESA" or "RCL"
    QString TIPO_IMPRESSAO; // "1" to "6"
    QString MES;            // reference month of the run, "01" to "12"
    QString ENTIDADE;
    QString TIPO_ENTIDADE; // "C", "E", "L" or "UG"
    QString ANO;           // four digits
    QString LAYOUT_STN;

    Decimal &mes(int k) { return MESES[static_cast<std::size_t>(k - 1)]; }
    const Decimal &mes(int k) const { return MESES[static_cast<std::size_t>(k - 1)]; }
};

using LinhasRgf1 = std::vector<LinhaRgf1>;

// The rows the annex prints of one report type ("DESPESA" or "RCL"): not the
// month-header row, in level order and, within equal levels, code order.
LinhasRgf1 LinhasImpressas(const LinhasRgf1 &linhas, const QString &tipoRelatorio);
inline LinhasRgf1 LinhasImpressas(const LinhasRgf1 &linhas, const QString &tipoRelatorio)
{
    LinhasRgf1 r;
    for (const LinhaRgf1 &l : linhas)
        if (l.FILTRO != QLatin1String("MES") && l.TIPO_RELATORIO == tipoRelatorio)
            r.push_back(l);
    // Equal levels (SP 2020's lines 13 and 14) print in code order.
    std::stable_sort(r.begin(), r.end(), [](const LinhaRgf1 &a, const LinhaRgf1 &b) {
        return std::tie(a.NIVEL_1, a.NIVEL_2, a.NIVEL_3, a.CODIGO) < std::tie(b.NIVEL_1, b.NIVEL_2, b.NIVEL_3, b.CODIGO);
    });
    return r;
}

// The entity condition of the expenditure, rendered on the alias each part
// of a statement names; the unit code travels as a bound value.
struct FiltroEmpresa {
    enum class Tipo {
        Todas,          // consolidated: no condition
        NaoLegislativo, // every entity but the legislative ones (TIPO 2)
        Legislativo,    // the legislative entities
        Unidade,        // one managing unit
        Previdencia,    // the pension-fund entities (TIPO 8)
    };
    Tipo tipo = Tipo::Todas;
    QString unidade; // the unit's code, for Tipo::Unidade

    // "AND C.EMPRESA ..." on alias (C, Y, ...); empty for Todas.
    db::Sql em(const QString &alias) const;
    bool operator==(const FiltroEmpresa &) const = default;
};

// A resource-link list of a stored file (";"-separated prefixes of group and
// code run together), as loaded; the builder renders it on the alias of each
// part of a statement, its items bound. A list without items matches no row.
struct ListaVinculos {
    QString contas;
    // "((X.VINGRUPO||X.VINCODIGO) LIKE ? OR ...)" on alias X, or "(1 = 0)".
    db::Sql em(const QString &alias) const;
};

// The entity filter of a run: the consolidated group, the executive or the
// legislative entities, or one managing unit. Its letter ("C", "E", "L" or
// "UG") is what the stored rows carry in TIPO_ENTIDADE.
enum class FiltroEntidade { Consolidado, Executivo, Legislativo, Unidade };
QString LetraFiltro(FiltroEntidade filtro);
// The filter of a stored or typed letter; nullopt for any other text.
std::optional<FiltroEntidade> FiltroDaLetra(const QString &letra);

// A consortium period of the RS court's layout: its kind and its number as
// listed (1 to 3 four-month periods, 1 to 2 half-years).
struct PeriodoConsorcio {
    relatorios::Periodicidade periodicidade = relatorios::Periodicidade::Quadrimestre;
    int numero = 0;
    bool operator==(const PeriodoConsorcio &) const = default;
};

// What the engine publishes before it calls the builder (the hand-over
// values and the engine fields the variants read).
struct ContextoMontagem {
    // Hand-over values.
    rcl::Layout RGF_LAYOUT_STN = rcl::Layout::Tribunal;
    QString RGF_UF;  // the client's state
    int RGF_ANO = 0; // the exercise
    bool RGF_FORCA_MES_REFERENCIA = false;

    // Engine fields.
    int MES = 0;                // reference month, 1 to 12
    int MESES_ANO_ANTERIOR = 0; // the month after it, 2 to 13
    QString ENTIDADE;
    FiltroEntidade TipoEntidade = FiltroEntidade::Consolidado;
    int TIPO_UG = 0; // TABEMPRESA.TIPO of the unit (8: a pension fund); 0 for the other filters
    FiltroEmpresa FILTRO_EMPRESA;
    int FILTRO_RESTOS = 0;     // the year of the unprocessed payables
    bool FILTRO_EXTRA = true;  // the remainders' EXTRA is 'S'; 'N' for reference month 12
    std::optional<PeriodoConsorcio> FILTRO_PERIODO_ANEXOII_RS; // none without a consortium

    // State inputs of the SP, RO, MA and PI variants. RO's report flags (see
    // rcl::BandeiraSN): the income tax withheld, the PACS/PSF programmes and
    // the allowances; and the PACS/PSF measured as revenue (PACS_RE_DESP "R")
    // rather than as expenditure.
    std::optional<bool> IRRF;
    std::optional<bool> PACS;
    std::optional<bool> VERBAS;
    bool PACS_RECEITA = false;
    ListaVinculos FILTRO_PACS_2018; // on the allocation (C.VINGRUPO||C.VINCODIGO)
    ListaVinculos FILTRO_PI_NOVO;   // on the commitment (B.VINGRUPO||B.VINCODIGO)
    ListaVinculos FILTRO_PI_ANTIGO;
    bool PARAMETRO_AUDESP_GAMBI = false;
};

// The context of reference month mes (1 to 12) of exercise ano, with the
// fields that follow from the month: MESES_ANO_ANTERIOR, FILTRO_RESTOS and
// FILTRO_EXTRA.
ContextoMontagem ContextoDoMes(int ano, const QString &uf, rcl::Layout layout, int mes);

} // namespace qorva::rgf1
