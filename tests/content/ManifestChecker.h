#pragma once

#include <map>
#include <string>
#include <vector>

// Walks content/manifest against a resource folder: every file of ours must
// exist, decode and meet the constraints its row lists; level-export files
// are checked only when present; player files are skipped. Problems come back
// as one readable line each.
class ManifestChecker {
public:
    struct Row {
        int line = 0;
        std::string pattern, folder, ranges, source, checks;
    };

    ManifestChecker(std::string resourceRoot, std::map<int, int> listCounts);

    // Rows of a manifest text; malformed lines are reported as problems.
    std::vector<Row> parse(const std::string& text);
    // Concrete file names of a row, each with the numbers it was made from.
    std::vector<std::pair<std::string, std::vector<int>>> expand(const Row& row);
    void checkRow(const Row& row);

    const std::vector<std::string>& problems() const { return problems_; }
    int filesChecked() const { return filesChecked_; }

    // Tool list sizes from datalist/toolVariants.plist (catalogue index -> count).
    static std::map<int, int> readListCounts(const std::string& resourceRoot);

private:
    bool rangeOf(const std::string& text, int& lo, int& hi);
    void checkFile(const Row& row, const std::string& name, const std::vector<int>& nums,
                   const std::string& path);
    void checkPicture(const Row& row, const std::string& name, const std::vector<int>& nums,
                      const std::string& path, const std::vector<std::string>& checks);
    void checkPlist(const std::string& name, const std::string& path,
                    const std::vector<std::string>& checks);
    void checkArmature(const std::string& name, const std::string& path, const std::string& text);
    void checkSound(const std::string& name, const std::string& path,
                    const std::vector<std::string>& checks);
    void checkFont(const std::string& name, const std::string& path);
    void problem(const std::string& name, const std::string& what);

    std::string root_;
    std::map<int, int> counts_;
    std::vector<std::string> problems_;
    // picture heights by row line and numbers, for "rising"
    std::map<int, std::map<std::vector<int>, int>> heights_;
    int filesChecked_ = 0;
};
