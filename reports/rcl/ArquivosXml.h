#pragma once

// Named files kept in table XMLFORFILES: a client data set saved as XML (a
// DATAPACKET with METADATA and ROWDATA, one ROW element per row, the columns
// as attributes). A file of the same name in the program folder is imported
// first and then renamed "_IMPORTADO_" + its key.

#include "Banco.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace qorva::rcl {

// The rows of a stored data set, each column by name.
using LinhaArquivo = std::map<QString, QString>;
using ArquivoXml = std::vector<LinhaArquivo>;

// The rows of a data packet; nullopt when the bytes are not one.
std::optional<ArquivoXml> LeDataPacket(const QByteArray &xml);
// A column of a data packet as declared in its metadata: "string" with its
// width, or "i4" (integer).
struct CampoArquivo {
    QString nome;
    QString tipo = QStringLiteral("string");
    int largura = 0;
};

// A data packet of the rows, every column a text column as wide as its widest value.
QByteArray EscreveDataPacket(const ArquivoXml &linhas);
// The same with the columns declared, in that order.
QByteArray EscreveDataPacket(const ArquivoXml &linhas, const std::vector<CampoArquivo> &campos);

// The key of a file: its name without folder, upper case.
QString ChaveArquivo(const QString &nome);

class ArquivosXml {
public:
    // pasta: the program folder, where files to import are looked for.
    ArquivosXml(db::Conexao &conexao, QString pasta);

    // Imports a disk file of that name, then loads the stored row into
    // destino. A missing row or one that cannot be read leaves destino as it
    // was and reports nothing.
    void CARREGA_XML(ArquivoXml &destino, const QString &nome);
    // Imports a disk file of that name; true when the key has a stored row.
    bool GRAVA_ARQUIVO_XML(const QString &nome);
    // Stores the rows under the key, then moves a disk file of that name aside.
    void GRAVA_XML(const ArquivoXml &origem, const QString &nome);
    void GRAVA_XML(const ArquivoXml &origem, const QString &nome, const std::vector<CampoArquivo> &campos);

private:
    // The disk file of that name in the folder, matched without regard to case.
    QString arquivoEmDisco(const QString &nome) const;
    void gravaLinha(const QString &chave, const QByteArray &conteudo);
    void poeDeLado(const QString &caminho, const QString &chave);
    void importa(const QString &nome);

    db::Conexao &db_;
    QString pasta_;
};

// The PI link file's name, read by both annex engines.
inline const QString kArquivoPI = QStringLiteral("DESPSA_PESSOAL_PI.XML");
// The width of the CONTAS column of the link files: their link lists.
inline constexpr int kLarguraContas = 255;

// Stores the PI link file with its one row (SEQ 1, "Receitas PSF e PACS",
// no links) unless it is stored already, after importing a disk file of that
// name. Both annex engines create it through this one routine.
void CriaArquivoPI(ArquivosXml &arquivos);

} // namespace qorva::rcl
