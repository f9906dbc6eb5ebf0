#pragma once

// The general journal TCE_4111.txt (one line per sequence number, account,
// side and document) and the supplementary files CADASTRO.txt (the persons
// responsible for each entity, from QORVA_CADASTRO) and LEIAME.txt (the long
// observation). The three carry the 130-character header.

#include "ContextoPAD.h"
#include "Banco.h"
#include "GeradoresEmpenho.h"

#include <QDate>
#include <QString>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoTCE4111 = 264;
inline constexpr int kTamanhoCADASTRO = 468;

// The journal's entries in sequence order; those of the scope only when
// filtraEscopo, else every entity's (the caller keeps the scope's).
db::LeituraTabela LeituraTCE_4111(const ContextoPAD &ctx, bool filtraEscopo = true);
db::Sql ConsultaCADASTRO(const ContextoPAD &ctx);

// One record line from one row of the matching query.
QString LinhaCADASTRO(const ContextoPAD &ctx, const db::Registro &r, const QDate &hoje);
// The one record of LEIAME.txt: the long observation in 1024, else
// "Sem Informações" in 100.
QString LinhaLEIAME(const QString &obs);

// The generators. CADASTRO answers the long observation of the last row it
// wrote (empty without rows), which LEIAME writes.
void TCE_4111(const ContextoPAD &ctx, ServicosPAD &exp);
QString CADASTRO(const ContextoPAD &ctx, ServicosPAD &exp);
void LEIAME(const ContextoPAD &ctx, ServicosPAD &exp, const QString &obs);

// The item TCE_4111: the three files in a row.
void DiarioComplementares(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
