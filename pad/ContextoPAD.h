#pragma once

#include "EscopoExportacao.h"
#include "ParametrosQorva.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qorva::pad {

// How a resource is written: the link's group digit and code (SIAPC "V", the
// default) or the source code (SIAPC "F").
enum class FormaDoRecurso { Vinculo, Fonte };
// The form of the parameter row's SIAPC letter.
inline FormaDoRecurso FormaRecursoDoSIAPC(const QString &SIAPC)
{
    return SIAPC == QLatin1String("F") ? FormaDoRecurso::Fonte : FormaDoRecurso::Vinculo;
}
// The account column the bank accounts are written with: the reduced account
// (CTA_DISP "R", and when there is no parameter row) or the accounting one.
enum class ColunaConta { Conta, ContaContabil };

// The settings the PAD files take from the parameter row (QORVA_PARAM).
struct ParametrosPAD {
    FormaDoRecurso FormaRecurso = FormaDoRecurso::Vinculo;
    ColunaConta CampoConta = ColunaConta::Conta;
    bool RelacFicha = false; // CAD_RELAC_FICHA "S": the budget lines' own relations
    QString RubZeros = QStringLiteral("0");
    QString Municipio;
    QString CampoContrato;
    bool importaDasTabelas = false; // FORMA_IMPORTA_ARQAUX "N": previous-period data from the tables
    QString PATH_ARQUIVO_EXEC_UG; // the output root

    // Defaults, replaced from the row when there is one.
    static ParametrosPAD de(const std::optional<exportacao::LinhaParametros> &linha);
    static ParametrosPAD carrega(db::Conexao &db) { return de(exportacao::LeParametros(db)); }
};

// What the checks establish about a run, field by field as each check
// passes; the run's context is made of it once, when nothing was refused.
struct RascunhoContextoPAD {
    exportacao::Escopo escopo; // TipoEntidade "E"/"G" and CodGrpEnt
    QString CNPJ;              // digits only
    QString NOMEENTIDADE;
    exportacao::FiltroEmpresa FILTRO_EMPRESA;
    int TIPO_ENTIDADE = 0; // 2: a single entity of type 2 (a group never is)

    int ano = 0;        // the fiscal year
    int mes = 0;        // the month chosen, 1 to 12
    QDate DtIni, DtFim; // the period: the month's dates unless typed over them

    QString pastaSaida;    // the run's output folder (created), without a final separator
    QString CaminhoTXTAnt; // the previous year's PAD files, without a final separator
    bool ImpArqAntTabela = false; // previous-period data from the previous-period tables

    ParametrosPAD parametros;
};

class ExportacaoPAD;

// Everything a PAD generator needs to know of the run, established once by
// the validation (ExportacaoPAD::valida) and handed to each generator.
// Nothing here changes while the files are written.
struct ContextoPAD {
    const exportacao::Escopo escopo; // TipoEntidade "E"/"G" and CodGrpEnt
    const QString CNPJ;              // digits only
    const QString NOMEENTIDADE;
    const exportacao::FiltroEmpresa FILTRO_EMPRESA;
    const int TIPO_ENTIDADE = 0; // 2: a single entity of type 2 (a group never is)

    const int ano = 0;        // the fiscal year
    const int mes = 0;        // the month chosen, 1 to 12
    const QDate DtIni, DtFim; // the period: the month's dates unless typed over them

    const QString pastaSaida;    // the run's output folder (created), without a final separator
    const QString CaminhoTXTAnt; // the previous year's PAD files, without a final separator
    const bool ImpArqAntTabela = false; // previous-period data from the previous-period tables

    const ParametrosPAD parametros;

    // The same run with the scope's type as the run reads it again.
    ContextoPAD comTipoEntidade(int tipo) const;

    QString TipoEntidade() const { return escopo.TipoEntidade(); }
    int CodGrpEnt() const { return escopo.CodGrpEnt(); }
    // The closing trial balance follows the month chosen, not a typed end date.
    bool dezembro() const { return mes == 12; }
    // The month the period ends in: a period typed over the month's dates
    // may end in another one.
    int mesFim() const { return DtFim.month(); }
    // A file of the output folder / of the previous year's folder.
    QString caminho(const QString &arquivo) const;
    QString caminhoAnt(const QString &arquivo) const;

private:
    // Only the validation makes a context, once its checks refused nothing.
    friend class ExportacaoPAD;
    explicit ContextoPAD(const RascunhoContextoPAD &r);
    // The context of what the checks established.
    static ContextoPAD de(const RascunhoContextoPAD &r) { return ContextoPAD(r); }
};

} // namespace qorva::pad
