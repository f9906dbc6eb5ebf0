#pragma once

// The code-table files: ORGAO, UNIORCAM, FUNCAO, SUBFUNC, PROGRAMA, PROJATIV
// and RUBRICA (first the module's own rows of the scope, every year, then the
// suite's tables for the fiscal year), RECURSO and CREDOR. The column
// positions are the ones next year's load reads back.

#include "ContextoPAD.h"
#include "GeradoresEmpenho.h"

#include <QString>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoORGAO = 86;
inline constexpr int kTamanhoUNIORCAM = 104;
inline constexpr int kTamanhoFUNCAO = 86;
inline constexpr int kTamanhoSUBFUNC = 87;
inline constexpr int kTamanhoPROGRAMA = 88;
inline constexpr int kTamanhoPROJATIV = 91;
inline constexpr int kTamanhoRUBRICA = 132;
inline constexpr int kTamanhoRECURSO = 244;
inline constexpr int kTamanhoCREDOR = 238;

// The record lines, from the values of either pass.
QString LinhaORGAO(const QString &ano, const QString &orgao, const QString &nome);
QString LinhaUNIORCAM(const QString &ano, const QString &orgao, const QString &unidade, const QString &nome,
                      const QString &identificador, const QString &cnpj);
QString LinhaFUNCAO(const QString &ano, const QString &funcao, const QString &nome);
QString LinhaSUBFUNC(const QString &ano, const QString &subfuncao, const QString &nome);
QString LinhaPROGRAMA(const QString &ano, const QString &programa, const QString &nome);
QString LinhaPROJATIV(const QString &ano, const QString &projativ, const QString &nome, const QString &identificador);
// codigo without the leading "0" the file adds; nivel as written in 131-132.
QString LinhaRUBRICA(const QString &ano, const QString &codigo, const QString &nome, const QString &tipoNivel,
                     const QString &nivel);
// The resource code in the link form: the third character of the link
// group's text (nothing when it is shorter) followed by the link code.
QString RecursoVinculo(const QString &vingrupo, const QString &vincodigo);
QString LinhaRECURSO(const QString &codigo, const QString &nome, const QString &detalhe);

// The type (1 executive, 2 legislative, ...) and CNPJ of the entity that
// stands for the scope in the organ and unit files; type 0 when none does.
struct EntidadeReferencia {
    int TIPO = 0;
    QString CGC;
};
EntidadeReferencia EntidadeReferenciaPAD(db::Conexao &db, const ContextoPAD &ctx, bool outraSeNaoHa);

db::Sql ConsultaORGAO(const ContextoPAD &ctx, int tipoEntidade);
db::Sql ConsultaUNIORCAM(const ContextoPAD &ctx, int tipoEntidade);

void ORGAO(const ContextoPAD &ctx, ServicosPAD &exp);
void UNIORCAM(const ContextoPAD &ctx, ServicosPAD &exp);
void FUNCAO(const ContextoPAD &ctx, ServicosPAD &exp);
void SUBFUNC(const ContextoPAD &ctx, ServicosPAD &exp);
void PROGRAMA(const ContextoPAD &ctx, ServicosPAD &exp);
void PROJATIV(const ContextoPAD &ctx, ServicosPAD &exp);
void RUBRICA(const ContextoPAD &ctx, ServicosPAD &exp);
void RECURSO(const ContextoPAD &ctx, ServicosPAD &exp);
void CREDOR(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
