// The page template, an embedded asset of its own (assets/pages-template-<hash>.js, its default
// export the whole HTML text), loaded on the first export and kept for later ones.

let loading = null;

export function loadTemplate() {
  if (!loading) {
    loading = import('pages:template').then(
      (module) => module.default,
      (error) => {
        loading = null;
        throw error;
      },
    );
  }
  return loading;
}
